#include "core/file_contents.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/file_attributes.h"
#include "core/opened_file_read.h"
#include "core/pending_file.h"
#include "posix/unique_fd.h"

namespace sousuo {
namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

using PendingPath = PendingFile<std::string>;

// O_EXCL: the name must be new.
UniqueFd createBeside(const std::string& path, PendingPath& pending, mode_t mode) {
    return pending.createBeside(
        path, static_cast<unsigned long>(::getpid()),
        [mode](const std::string& name) -> std::optional<UniqueFd> {
            UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (!fd && errno == EEXIST) return std::nullopt;
            return fd;
        });
}

// The process id in a temporary name made by createBeside for the file named base
// ("<base>.tmp<pid>.<n>"), or 0 when the name is no such name.
pid_t temporaryOwner(std::string_view name, std::string_view base) {
    const std::string_view marker = TemporaryMarker;
    if (name.size() <= base.size() + marker.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), marker.size()) != marker) {
        return 0;
    }
    const std::string_view rest = name.substr(base.size() + marker.size());
    pid_t owner = 0;
    const auto [dot, error] = std::from_chars(rest.data(), rest.data() + rest.size(), owner);
    if (error != std::errc() || owner <= 0 || dot == rest.data() + rest.size() || *dot != '.') {
        return 0;
    }
    const std::string_view counter(dot + 1,
                                   static_cast<std::size_t>(rest.data() + rest.size() - dot - 1));
    unsigned number = 0;
    const auto [end, counterError] =
        std::from_chars(counter.data(), counter.data() + counter.size(), number);
    if (counter.empty() || counterError != std::errc() || end != counter.data() + counter.size()) {
        return 0;
    }
    return owner;
}

// Removes the temporary files that saves of the same file left behind when their process was
// killed before the rename. Those of a process that still runs may be its save in progress and
// stay; this process has one save at a time, so its own other ones are left-overs too (of an
// earlier process with the same id).
void removeLeftovers(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base =
        path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries.get())) {
        const pid_t owner = temporaryOwner(entry->d_name, base);
        if (owner == 0) continue;
        if (owner != self && !(::kill(owner, 0) != 0 && errno == ESRCH)) continue;
        ::unlinkat(::dirfd(entries.get()), entry->d_name, 0);
    }
}

// The rename would get past a file this user may not write; whether a write in place would be
// allowed decides. The superuser passes every access check, so a file with no write permission
// for anyone (a read-only file) stays read-only for it too.
bool mayWriteInPlace(const std::string& path, const struct stat& target) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
           (target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

FileContents readFileContents(const std::string& path, std::size_t maxSize) {
    FileContents result;
    // Without blocking: a FIFO or a device at the path must not hold the caller at the open.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
        return result;
    }
    result.status = ReadStatus::failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    return readOpenedFile(
        info.st_size,
        [&fd](char* buffer, std::size_t capacity) {
            for (;;) {
                const ssize_t got = ::read(fd.get(), buffer, capacity);
                if (got >= 0 || errno != EINTR) return static_cast<std::int64_t>(got);
            }
        },
        maxSize);
}

bool replaceFileContents(const std::string& path, std::string_view contents,
                         const ReplaceStepCheck& check, std::optional<std::uint32_t> attributes,
                         FileAccess access) {
    const auto allowed = [&check](ReplaceStep step) { return !check || check(step); };
    if (path.empty()) return false;

    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && (!S_ISREG(target.st_mode) || !mayWriteInPlace(path, target))) return false;

    PendingPath pending([](const std::string& name) { ::unlink(name.c_str()); });
    if (!allowed(ReplaceStep::createTemporary)) return false;
    const bool ownerOnly = access == FileAccess::ownerOnly;
    UniqueFd fd = createBeside(path, pending, ownerOnly ? 0600 : 0666);
    if (!fd) return false;
    // The old file's permissions (or the new file's own), but never set-user-id or set-group-id:
    // a file this program writes runs as nobody else. Set on the new file, before the rename, so
    // that no link at the path leads the change to another file.
    struct stat created {};
    if (!exists && ::fstat(fd.get(), &created) != 0) return false;
    mode_t permissions = (exists ? target.st_mode : created.st_mode) & 0777;
    if (ownerOnly) permissions = 0600;
    if (attributes) permissions = permissionsWithAttributes(permissions, *attributes);
    if (::fchmod(fd.get(), permissions) != 0) return false;

    if (!allowed(ReplaceStep::writeTemporary) || !writeAll(fd.get(), contents)) return false;
    if (!allowed(ReplaceStep::syncTemporary) || ::fsync(fd.get()) != 0 || !fd.close()) {
        return false;
    }

    if (!allowed(ReplaceStep::renameOverTarget) ||
        ::rename(pending.path().c_str(), path.c_str()) != 0) {
        return false;
    }
    pending.release();
    removeLeftovers(path);

    // The new contents are in place; making the rename itself durable is the best we can do.
    if (allowed(ReplaceStep::syncDirectory)) {
        const UniqueFd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder) ::fsync(folder.get());
    }
    return true;
}

}  // namespace sousuo
