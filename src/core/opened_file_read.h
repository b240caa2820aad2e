#pragma once
// The reading of an opened regular file into FileContents, for each platform's readFileContents:
// the size limit, the chunks and the file that grows while it is read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_contents.h"

namespace sousuo {

/// The contents of an opened regular file of `size` bytes, read through
/// `readChunk(buffer, capacity)`, which gives the count of bytes read, 0 at the end, or a negative
/// count when the read failed. A file larger than maxSize, or one that grows past it while it is
/// read, fails: it is left alone as an unreadable one is.
template <typename ReadChunk>
FileContents readOpenedFile(std::int64_t size, ReadChunk readChunk,
                            std::size_t maxSize = MaxReadFileSize) {
    FileContents result;
    result.status = ReadStatus::failed;
    if (size > static_cast<std::int64_t>(maxSize)) return result;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const std::int64_t got = readChunk(buffer, sizeof buffer);
        if (got < 0) return result;
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxSize) return result;  // grew while it was read
    }
    result.status = ReadStatus::read;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace sousuo
