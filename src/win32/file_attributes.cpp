// File attributes on Windows: the attribute word is the file system's own.

#include "core/file_attributes.h"

#include "win32/wide_text.h"
#include "win32/windows_api.h"

namespace sousuo {

bool setFileAttributes(const std::string& path, std::uint32_t attributes) {
    // Read-only, hidden, system and archive: the attributes a program may set on a file.
    attributes &= 0x27;
    return SetFileAttributesW(win32::widePath(path).c_str(),
                              attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) != 0;
}

}  // namespace sousuo
