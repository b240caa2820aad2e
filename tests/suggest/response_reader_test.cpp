/*
 * Feeds readSuggestions response bodies, each with the Content-Type header it came with, and
 * checks the rows that come back. Three JSON shapes give rows, and a charset named in the header
 * decides how the bytes are read. Truncated, wrapped, HTML, wrong-shaped, empty, oversized and
 * badly encoded bodies give no rows at all. Rows are cleaned: control and direction characters are
 * dropped, and blank, repeated, overlong and non-string entries are left out. A second test shows
 * the row length limit counts characters, not bytes.
 */
#include "suggest/response_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charset.h"

namespace sousuo::suggest {
namespace {

using Rows = std::vector<std::string>;

// One response body, its Content-Type header (empty when none is sent) and the rows expected from
// it; an empty list means the reader gives nothing.
struct Case {
    const char* name;
    std::string body;
    std::string contentType;
    Rows rows;
};

// Rows r0..r9 over and over, so that many rows still fit the size limit.
std::string manyRows(int count) {
    // For example, manyRows(3) gives ["q",["r0","r1","r2"]], with a comma before every row after
    // the first; each row costs five bytes, so 10,000 rows come to about 50,000 bytes.
    std::string body = R"(["q",[)";
    for (int i = 0; i < count; ++i) body += (i ? ",\"r" : "\"r") + std::to_string(i % 10) + "\"";
    return body + "]]";
}

TEST(ResponseReaderTest, ReadsTheFormsInUseAndNothingElse) {
    // The GBK body is made at run time from a UTF-8 object, so the row expected is the UTF-8 form
    // of the same characters.
    const std::string gbkBody = [] {
        const Bytes gbk = convertEncoding(Bytes{'{', '"', 's', '"', ':', '[', '"', 0xE5, 0xA4, 0xA9,
                                                0xE6, 0xB0, 0x94, '"', ']', '}'},
                                          "UTF-8", "GBK");
        return std::string(gbk.begin(), gbk.end());
    }();
    // The oversized body is MaxResponseSize bytes of x plus the JSON around it, so it passes the
    // limit only by those framing bytes; in the last case " ab " is trimmed and then dropped as a
    // repeat of "ab", and the number 5 is skipped while the rows after it are still read.
    const Case cases[] = {
        {"OpenSearch array",
         R"(["we",["weather","web"],[],[]])",
         "application/json",
         {"weather", "web"}},
        {"object with s", R"({"q":"we","p":false,"s":["weather","web"]})", "", {"weather", "web"}},
        {"object with g",
         R"({"q":"we","g":[{"type":"sug","q":"weather"},{"q":"web"},{"x":1}]})",
         "",
         {"weather", "web"}},
        {"GBK-labelled", gbkBody, "text/javascript; charset=GBK", {"\xE5\xA4\xA9\xE6\xB0\x94"}},
        {"quoted UTF-8 label", R"(["a",["ab"]])", "application/json; charset=\"UTF-8\"", {"ab"}},
        {"unknown charset", R"(["a",["ab"]])", "text/plain; charset=x-no-such", {}},
        {"truncated", R"(["we",["weather","we)", "", {}},
        {"HTML 404 page", "<html><body>404 Not Found</body></html>", "text/html", {}},
        {"callback-wrapped", R"(cb({"q":"a","s":["ab"]}))", "", {}},
        {"other shape", R"({"q":"a","s":"ab"})", "", {}},
        {"empty body", "", "", {}},
        {"over the size limit",
         R"(["a",[")" + std::string(MaxResponseSize, 'x') + R"("]])",
         "",
         {}},
        {"10,000 rows: the first ten different ones",
         manyRows(10000),
         "",
         {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}},
        {"NUL and controls removed",
         "[\"a\",[\"a\\u0000b\",\"c\\u001bd\\u0085\"]]",
         "",
         {"ab", "cd"}},
        {"U+202E removed", "[\"a\",[\"\\u202Eevil\\u2066x\"]]", "", {"evilx"}},
        {"broken UTF-8", std::string("[\"a\",[\"ok\",\"\xC3\x28\"]]"), "", {}},
        {"empty, repeated and long rows left out",
         R"(["a",["", "  ", "ab", " ab ", ")" + std::string(MaxRowCharacters + 1, 'y') +
             R"(", 5, "ac"]])",
         "",
         {"ab", "ac"}},
    };
    // The case name is added to the failure message, so a failing row points at its case.
    for (const Case& c : cases) {
        EXPECT_EQ(readSuggestions(c.body, c.contentType), c.rows) << c.name;
    }
}

// MaxRowCharacters copies of one three-byte character make a row three times that many bytes long,
// and it is kept whole; the long-row case above drops one character more.
TEST(ResponseReaderTest, ARowOfTheLongestLengthInCharactersIsKept) {
    std::string row;
    for (std::size_t i = 0; i < MaxRowCharacters; ++i) row += "\xE6\x90\x9C";
    EXPECT_EQ(readSuggestions(R"(["a",[")" + row + R"("]])"), Rows{row});
}

}  // namespace
}  // namespace sousuo::suggest
