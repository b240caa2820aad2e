#pragma once
// The Windows attribute word on a POSIX file.

#include <cstdint>
#include <string>

namespace sousuo {

inline constexpr std::uint32_t FileReadOnly = 0x01;
inline constexpr std::uint32_t FileHidden = 0x02;

/// The permission bits (0777) a file with `permissions` has once it carries the attribute word:
/// read-only takes the owner's write permission away and its absence gives it back; set-user-id,
/// set-group-id and the sticky bit never stay.
constexpr std::uint32_t permissionsWithAttributes(std::uint32_t permissions,
                                                  std::uint32_t attributes) {
    constexpr std::uint32_t OwnerWrite = 0200;
    permissions &= 0777;
    return (attributes & FileReadOnly) != 0 ? (permissions & ~OwnerWrite)
                                            : (permissions | OwnerWrite);
}

/// Only read-only (1), hidden (2), system (4) and archive (0x20) count. Read-only takes the
/// owner's write permission away and its absence gives it back; the other three have no meaning
/// here and change nothing. Only a regular file is changed, and it loses set-user-id and
/// set-group-id. True when the permissions were set.
bool setFileAttributes(const std::string& path, std::uint32_t attributes);

}  // namespace sousuo
