#pragma once
// The temporary file of a whole-file replacement, on both platforms: a fresh name beside the
// target, and the guard that removes the file unless the swap has taken it over. Each platform's
// file code gives it its own calls to create and to remove a file.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sousuo {

/// What a temporary name adds to the target's: "<target>.tmp<process id>.<number>". The
/// uninstaller and the clean-up of killed saves find left-overs by it.
inline constexpr std::string_view TemporaryMarker = ".tmp";

/// Path is the platform's path string (std::string, std::wstring).
template <typename Path>
class PendingFile {
public:
    using Remove = void (*)(const Path& path);

    explicit PendingFile(Remove remove) : remove_(remove) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (!path_.empty()) remove_(path_);
    }

    /// Creates the file under a fresh name beside the target, never over another file (another
    /// instance's pending save included). `create` opens a new file at the name it is given and
    /// returns its handle, an empty handle when the open failed, or nullopt when the name is
    /// taken (then the next name is tried). The handle, or an empty one when none could be made.
    template <typename Create>
    auto createBeside(const Path& target, unsigned long processId, Create create) ->
        typename std::invoke_result_t<Create, const Path&>::value_type {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string suffix = std::string(TemporaryMarker) + std::to_string(processId) +
                                       "." + std::to_string(nextNumber_.fetch_add(1));
            Path name = target;
            name.append(suffix.begin(), suffix.end());
            auto file = create(name);
            if (!file) continue;
            if (*file) path_ = std::move(name);
            return std::move(*file);
        }
        return {};
    }

    const Path& path() const { return path_; }
    /// The swap has taken the file over: it stays.
    void release() { path_.clear(); }

private:
    static inline std::atomic<unsigned> nextNumber_{0};  // of the process's temporary names
    Remove remove_;
    Path path_;
};

}  // namespace sousuo
