#include "transport/content_file_fetcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// The canonical path of an existing file or folder; empty when it does not resolve.
std::string resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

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

// The file name, relative to the folder and starting with "/", that the address asks for; none
// for an address that is not under the base or names a path that must not reach the files.
std::optional<std::string> requestedName(std::string_view base, std::string_view address) {
    if (base.empty() || address.substr(0, base.size()) != base) return std::nullopt;
    std::string_view rest = address.substr(base.size());
    if (!rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#') return std::nullopt;
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string name = "/" + percentDecoded(rest.empty() ? rest : rest.substr(1));
    if (refusedPath(name)) return std::nullopt;
    if (name.back() == '/') name += "index.html";
    return name;
}

// The regular file's whole contents, read without waiting on anything that is not one; empty
// when it is none, cannot be read or is larger than a download takes.
Bytes readRegularFile(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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

ContentFileFetcher::ContentFileFetcher(Text baseAddress, const std::string& folder)
    : base_(std::move(baseAddress)), folder_(folder.empty() ? std::string() : resolved(folder)) {}

Bytes ContentFileFetcher::fetch(const Text& address) {
    if (folder_.empty()) return {};
    const std::optional<std::string> name = requestedName(base_, address);
    if (!name) return {};
    // A link in the folder may lead anywhere: only what resolves inside it is read.
    const std::string path = resolved(folder_ + *name);
    if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0 ||
        path[folder_.size()] != '/') {
        return {};
    }
    return readRegularFile(path);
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
