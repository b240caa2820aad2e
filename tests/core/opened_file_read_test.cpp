#include "core/opened_file_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sousuo {
namespace {

// One read of a chunk: its bytes, or a failure.
using Chunk = std::optional<std::string>;

struct Case {
    const char* name;
    std::int64_t size;  // what the file's size said at the open
    std::vector<Chunk> chunks;
    ReadStatus status;
    std::string bytes;
};

const std::string Limit(MaxReadFileSize, 'x');

TEST(OpenedFileRead, ReadsWithinTheLimitOrFails) {
    const Case cases[] = {
        {"whole", 6, {"abc", "def"}, ReadStatus::read, "abcdef"},
        {"empty", 0, {}, ReadStatus::read, ""},
        {"exactly the limit",
         static_cast<std::int64_t>(MaxReadFileSize),
         {Limit},
         ReadStatus::read,
         Limit},
        {"too large at the open",
         static_cast<std::int64_t>(MaxReadFileSize) + 1,
         {"a"},
         ReadStatus::failed,
         ""},
        {"grew past the limit", 1, {Limit, "y"}, ReadStatus::failed, ""},
        {"read fails", 6, {"abc", std::nullopt}, ReadStatus::failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        std::string given;  // everything handed out, as a real file would
        const FileContents contents =
            readOpenedFile(c.size, [&](char* buffer, std::size_t capacity) -> std::int64_t {
                if (given.empty() && next < c.chunks.size() && c.chunks[next]) {
                    given = *c.chunks[next];
                }
                if (next == c.chunks.size()) return 0;
                if (!c.chunks[next]) return -1;
                const std::size_t count = std::min(capacity, given.size());
                std::memcpy(buffer, given.data(), count);
                given.erase(0, count);
                if (given.empty()) ++next;
                return static_cast<std::int64_t>(count);
            });
        EXPECT_EQ(contents.status, c.status);
        EXPECT_EQ(contents.bytes, c.bytes);
    }
}

}  // namespace
}  // namespace sousuo
