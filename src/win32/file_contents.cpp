// Whole small files on Windows. The replacement writes the new contents into a file beside the
// target and swaps it in with ReplaceFileW (which keeps the target's attributes, the hidden one
// included), or moves it into place with MoveFileExW when there is no target yet.

#include "placement/file_contents.h"

#include <atomic>
#include <string>

#include "win32/unique_handle.h"
#include "win32/wide_text.h"
#include "win32/windows_api.h"

namespace sousuo {
namespace {

// Removes the temporary file unless the swap has taken it over.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    void own(std::wstring path) { path_ = std::move(path); }
    const std::wstring& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::wstring path_;
};

// A fresh name beside the target; CREATE_NEW makes sure no other file (another instance's
// pending save included) is ever overwritten.
win32::UniqueHandle createBeside(const std::wstring& path, PendingFile& pending) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = path + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"." +
                            std::to_wstring(counter.fetch_add(1));
        win32::UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            pending.own(std::move(name));
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return win32::UniqueHandle();
}

bool writeAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        contents.remove_prefix(written);
    }
    return true;
}

bool swapIn(const std::wstring& temporary, const std::wstring& target, bool targetExists) {
    if (targetExists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    // No target yet, or one that ReplaceFileW cannot take (another volume's file system).
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

FileContents readFileContents(const std::string& path) {
    FileContents result;
    const std::wstring wide = win32::widePath(path);
    win32::UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? ReadStatus::missing
                            : ReadStatus::failed;
        return result;
    }
    result.status = ReadStatus::failed;
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
        return result;
    }
    if (size.QuadPart > static_cast<LONGLONG>(MaxReadFileSize)) {
        result.status = ReadStatus::missing;
        return result;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return result;
        if (got == 0) break;
        bytes.append(buffer, got);
        if (bytes.size() > MaxReadFileSize) {  // grew while it was read
            result.status = ReadStatus::missing;
            return result;
        }
    }
    result.status = ReadStatus::read;
    result.bytes = std::move(bytes);
    return result;
}

bool replaceFileContents(const std::string& path, std::string_view contents,
                         const ReplaceStepCheck& check) {
    const auto allowed = [&check](ReplaceStep step) { return !check || check(step); };
    if (path.empty()) return false;
    const std::wstring target = win32::widePath(path);

    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND &&
        GetLastError() != ERROR_PATH_NOT_FOUND) {
        return false;
    }
    // A read-only file or a folder at the path is left alone.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }

    PendingFile pending;
    if (!allowed(ReplaceStep::createTemporary)) return false;
    win32::UniqueHandle file = createBeside(target, pending);
    if (!file) return false;

    if (!allowed(ReplaceStep::writeTemporary) || !writeAll(file.get(), contents)) return false;
    if (!allowed(ReplaceStep::syncTemporary) || !FlushFileBuffers(file.get()) || !file.close()) {
        return false;
    }

    if (!allowed(ReplaceStep::renameOverTarget) || !swapIn(pending.path(), target, exists)) {
        return false;
    }
    pending.release();
    // The file keeps its own attributes (hidden, system, archive), also where the swap did not
    // carry them over.
    if (exists) SetFileAttributesW(target.c_str(), attributes);
    // MOVEFILE_WRITE_THROUGH and ReplaceFileW have made the swap durable; syncDirectory has no
    // counterpart here.
    allowed(ReplaceStep::syncDirectory);
    return true;
}

}  // namespace sousuo
