#include "transport/content_file_fetcher.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/fetch_limits.h"
#include "core/program_files.h"
#include "posix/unique_fd.h"

#ifndef SOUSUO_CONTENT_DIR
#define SOUSUO_CONTENT_DIR ""
#endif
#ifndef SOUSUO_CONTENT_DIR_FROM_BIN
#define SOUSUO_CONTENT_DIR_FROM_BIN ""
#endif

namespace sousuo {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; a "%" that starts no escape stays as it is, as a static HTTP server
// reads it.
std::string percentDecoded(std::string_view path) {
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const int high = path[i] == '%' && i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(path[i + 2]) : -1;
        if (low < 0) {
            decoded += path[i];
            continue;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

bool refusedPath(std::string_view decoded) {
    if (decoded.find('\0') != std::string_view::npos ||
        decoded.find('\\') != std::string_view::npos) {
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = decoded.find('/', start);
        const std::string_view segment = decoded.substr(start, end - start);
        if (segment == "." || segment == "..") return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

// What a file is opened with: for reading, never waiting on a FIFO or taking a terminal.
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The walk from the folder one segment at a time, none of them followed when it is a link: for a
// kernel without openat2 (before 5.6) or a sandbox that refuses it.
UniqueFd walkBeneath(int folder, std::string_view relative) {
    UniqueFd current;
    int at = folder;
    for (;;) {
        const std::size_t slash = relative.find('/');
        const std::string segment(relative.substr(0, slash));
        if (slash != std::string_view::npos && segment.empty()) {  // as "//" in a path
            relative.remove_prefix(1);
            continue;
        }
        if (segment == "." || segment == "..") return {};
        const bool last = slash == std::string_view::npos;
        UniqueFd next(::openat(at, segment.c_str(),
                               O_NOFOLLOW | (last ? ReadFlags : O_PATH | O_DIRECTORY | O_CLOEXEC)));
        if (!next || last) return next;
        current = std::move(next);
        at = current.get();
        relative.remove_prefix(slash + 1);
    }
}

// Opens the name (relative to the folder) beneath the folder, through no link at all.
UniqueFd openBeneath(int folder, const std::string& relative) {
    open_how how{};
    how.flags = ReadFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return {};
    return walkBeneath(folder, relative);
}

// The opened file's whole contents; empty when it is no regular file, cannot be read or is
// larger than a download takes.
Bytes readRegularFile(const UniqueFd& fd) {
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > fetch_limits::MaxBodySize) {
        return {};
    }
    Bytes body(static_cast<std::size_t>(info.st_size));
    std::size_t size = 0;
    // One byte more than the cap, so that a file that grew meanwhile is seen to be too large.
    const std::size_t limit = fetch_limits::MaxBodySize + 1;
    for (;;) {
        if (body.size() == size) body.resize(std::min(limit, size + 65536));
        const ssize_t got = ::read(fd.get(), body.data() + size, body.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
        if (size > fetch_limits::MaxBodySize) return {};
    }
    body.resize(size);
    return body;
}

}  // namespace

std::optional<std::string> contentFileName(std::string_view base, std::string_view address) {
    if (base.empty() || address.substr(0, base.size()) != base) return std::nullopt;
    std::string_view rest = address.substr(base.size());
    if (!rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#') return std::nullopt;
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string name = "/" + percentDecoded(rest.empty() ? rest : rest.substr(1));
    if (refusedPath(name)) return std::nullopt;
    if (name.back() == '/') name += "index.html";
    return name;
}

ContentFileFetcher::ContentFileFetcher(Text baseAddress, const std::string& folder)
    : base_(std::move(baseAddress)),
      // The folder itself may be reached through a link; nothing within it is.
      folder_(folder.empty() ? -1 : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

Bytes ContentFileFetcher::fetch(const Text& address) {
    if (!folder_) return {};
    const std::optional<std::string> name = contentFileName(base_, address);
    if (!name) return {};
    // Relative to the folder: "//sousuo//AD.txt" names what "/sousuo/AD.txt" does.
    return readRegularFile(openBeneath(folder_.get(), name->substr(name->find_first_not_of('/'))));
}

std::string findContentFolder() {
    const std::string here = runDirectory();
    const std::string relative = SOUSUO_CONTENT_DIR_FROM_BIN;
    const std::string folders[] = {here.empty() || relative.empty() ? "" : here + "/" + relative,
                                   SOUSUO_CONTENT_DIR};
    for (const std::string& folder : folders) {
        struct stat status {};
        if (!folder.empty() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return folder;
        }
    }
    return {};
}

}  // namespace sousuo
