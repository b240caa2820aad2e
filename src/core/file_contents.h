#pragma once
// Whole small files in and out. The replacement never leaves a half-written file: the new contents
// go into a file beside the old one, which is then renamed over it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sousuo {

/// A file larger than this is not the program's: it is never read, and never written over.
inline constexpr std::size_t MaxReadFileSize = 64 * 1024;

enum class ReadStatus : std::uint8_t {
    read,     // bytes holds the whole file
    missing,  // no file at the path
    failed,   // there is something at the path, but it could not be read as a regular file of
              // at most MaxReadFileSize bytes
};

struct FileContents {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
};

/// Opens without blocking (a FIFO at the path is refused, not waited on) and reads only a regular
/// file. A file larger than maxSize fails.
FileContents readFileContents(const std::string& path, std::size_t maxSize = MaxReadFileSize);

/// The steps of a replacement, in order.
enum class ReplaceStep : std::uint8_t {
    createTemporary,   // a new file beside the target, with its permissions set
    writeTemporary,    // the whole contents into it
    syncTemporary,     // to the disk, then closed
    renameOverTarget,  // the one step that makes the new contents visible
    syncDirectory,     // the rename to the disk
};

/// Who may read a file that a replacement writes.
enum class FileAccess : std::uint8_t {
    usual,      // a new file gets 0666 less the umask; a replaced one keeps its own permissions
    ownerOnly,  // 0600, new or replaced (the user's private records); Windows: the usual rights
};

/// Asked before each step; false makes that step fail as an I/O error would. Tests use it to cut
/// a replacement at any point; the program passes none.
using ReplaceStepCheck = std::function<bool(ReplaceStep)>;

/// Replaces the file's contents as a whole, or leaves the old file as it was. A target that this
/// user may not write (a read-only file, another user's file), or that is no regular file, is
/// refused, and then nothing at the path changes, its permissions and attributes included. A
/// file created here gets the usual permissions (0666 less the umask); a replaced one keeps its
/// own, less set-user-id and set-group-id. With `attributes`, the new file takes that attribute
/// word (see file_attributes.h) before it replaces the old one, never through the path; with
/// FileAccess::ownerOnly, it gets 0600 whether new or replaced.
/// Once the new contents are in place, the temporary files that killed saves of the same file
/// left behind are removed. True once the new contents are in place.
bool replaceFileContents(const std::string& path, std::string_view contents,
                         const ReplaceStepCheck& check = {},
                         std::optional<std::uint32_t> attributes = std::nullopt,
                         FileAccess access = FileAccess::usual);

}  // namespace sousuo
