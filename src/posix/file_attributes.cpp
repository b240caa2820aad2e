/*
 * Applies an attribute word to a regular file's POSIX permissions.
 */
#include "core/file_attributes.h"

#include <sys/stat.h>

namespace sousuo {

bool setFileAttributes(const std::string& path, std::uint32_t attributes) {
    attributes &= 0x27;
    struct stat info {};
    // A missing path or anything but a regular file gives false and stays unchanged.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ::chmod(path.c_str(), permissionsWithAttributes(info.st_mode, attributes)) == 0;
}

}  // namespace sousuo
