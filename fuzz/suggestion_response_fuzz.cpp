// The suggestion server's answer: read into rows, with or without a charset to convert from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "suggest/response_reader.h"

namespace {

// Checks only the shape of UTF-8. The lead byte sets the length: under 0x80 is one byte, under
// 0xE0 two, under 0xF0 three, otherwise four. For example, 0xE4 starts a three-byte character. A
// lead from 0x80 to 0xC1 fails, as do a sequence cut short by the end and a following byte outside
// 10xxxxxx.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC2) return false;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the Content-Type the answer came with.
    if (size == 0) return 0;
    constexpr std::string_view Types[] = {"", "application/json; charset=utf-8",
                                          "text/javascript; charset=GBK",
                                          "text/plain; charset=\"big5\""};
    // Index 0 gives an empty Content-Type, so the reader gets no charset; the other three name
    // UTF-8, GBK and a quoted big5.
    const std::string_view contentType = Types[data[0] % 4];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<std::string> rows = sousuo::suggest::readSuggestions(body, contentType);
    FUZZ_CHECK(rows.size() <= sousuo::suggest::MaxRemoteRows);
    // Each row must be non-empty and valid UTF-8, must already be in the form cleanRow gives, and
    // must appear exactly once, so the reader drops duplicates.
    for (const std::string& row : rows) {
        FUZZ_CHECK(!row.empty() && validUtf8(row));
        FUZZ_CHECK(sousuo::suggest::cleanRow(row) == row);
        FUZZ_CHECK(std::count(rows.begin(), rows.end(), row) == 1);
    }
    return 0;
}
