/*
 * Finds where the program's files are and whether a folder may hold user files. The executable's
 * directory comes from the /proc/self/exe link. findProgramFile tries that directory, a folder
 * relative to it and two build-time folders, and returns the first regular file found or an empty
 * string. keepsUserFiles rejects system install trees through isSystemProgramFolder.
 */
#include "core/program_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#ifndef SOUSUO_MODULE_DIR
// An empty folder is skipped by findProgramFile, so an unset macro drops that place from the
// search.
#define SOUSUO_MODULE_DIR ""
#endif
#ifndef SOUSUO_MODULE_DIR_FROM_BIN
#define SOUSUO_MODULE_DIR_FROM_BIN ""
#endif
#ifndef SOUSUO_BUILD_MODULE_DIR
#define SOUSUO_BUILD_MODULE_DIR ""
#endif

namespace sousuo {

std::string runDirectory() {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return {};
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return {};
    return executable.substr(0, slash);
}

bool isSystemProgramFolder(std::string_view folder) {
    constexpr std::array<std::string_view, 12> SystemFolders = {
        "/usr",   "/opt",    "/bin",  "/sbin",      "/lib",       "/lib32",
        "/lib64", "/libx32", "/snap", "/nix/store", "/gnu/store", "/app"};
    for (const std::string_view system : SystemFolders) {
        // Only whole path components match: /usr and /usr/lib match, while /usrlocal does not,
        // because its next character is not a slash.
        if (folder.substr(0, system.size()) == system &&
            (folder.size() == system.size() || folder[system.size()] == '/')) {
            return true;
        }
    }
    return false;
}

bool keepsUserFiles(const std::string& folder) {
    struct stat info {};
    // The folder must be a directory owned by the effective user and writable under the effective
    // ids, which AT_EACCESS makes faccessat check.
    return !folder.empty() && !isSystemProgramFolder(folder) &&
           ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string findProgramFile(std::string_view fileName) {
    const std::string here = runDirectory();
    const std::string relative = SOUSUO_MODULE_DIR_FROM_BIN;
    const std::string folders[] = {here,
                                   here.empty() || relative.empty() ? "" : here + "/" + relative,
                                   SOUSUO_MODULE_DIR, SOUSUO_BUILD_MODULE_DIR};
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string path = folder;
        if (path.back() != '/') path += '/';
        path += fileName;
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return path;
    }
    return {};
}

}  // namespace sousuo
