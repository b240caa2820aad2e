// The code pages of the Windows build: Text (GBK bytes) to and from UTF-8 for display, and the
// all-or-nothing conversion the query goes through.

#include "core/charset.h"

#include <gtest/gtest.h>

#include "win32/wide_text.h"

namespace sousuo {
namespace {

TEST(WindowsCodePage, DisplayConversionsRoundTripAndDropWhatGbkLacks) {
    struct Case {
        const char* name;
        std::string text;  // GBK
        std::string utf8;
    };
    const Case cases[] = {
        {"ascii", "sousuo 1.0", "sousuo 1.0"},
        {"chinese", "\xCB\xD1\xCB\xF7", "搜索"},
        {"gbkOnly", "\x86\xB4", "\xE5\x96\x86"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf8(c.text), c.utf8);
        EXPECT_EQ(fromUtf8(c.utf8), c.text);
    }
    // A character that GBK lacks is dropped on the way in, the rest kept.
    EXPECT_EQ(fromUtf8("a\xF0\x9F\x98\x80"
                       "b"),
              "ab");
    // Bytes that are no GBK still give text, never nothing.
    EXPECT_FALSE(toUtf8("a\xFF").empty());
}

TEST(WindowsCodePage, ExactConversionGivesAllOrNothing) {
    struct Case {
        const char* name;
        Bytes input;
        const char* from;
        const char* to;
        Bytes expected;  // empty: the conversion fails
    };
    const Case cases[] = {
        {"gb18030ToUtf8", bytesOf("\xD6\xD0"), "GB18030", "UTF-8", bytesOf("\xE4\xB8\xAD")},
        {"namesIgnoreCase", bytesOf("\xD6\xD0"), "gb18030", "utf-8", bytesOf("\xE4\xB8\xAD")},
        {"gbkExtension", bytesOf("\x86\xB4"), "GB18030", "UTF-8", bytesOf("\xE5\x96\x86")},
        {"utf8ToGbk", bytesOf("\xE4\xB8\xAD"), "UTF-8", "GBK", bytesOf("\xD6\xD0")},
        {"incompleteAtEnd", bytesOf("abc\xD6"), "GB18030", "UTF-8", {}},
        {"invalidUtf8", bytesOf("ab\xFF"), "UTF-8", "GBK", {}},
        {"characterGbkLacks", bytesOf("a\xF0\x9F\x98\x80"), "UTF-8", "GBK", {}},
        {"unknownSource", bytesOf("abc"), "NO-SUCH-CHARSET", "UTF-8", {}},
        {"unknownTarget", bytesOf("abc"), "UTF-8", "NO-SUCH-CHARSET", {}},
        {"emptyInput", {}, "GB18030", "UTF-8", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool succeeded = true;
        EXPECT_EQ(convertEncoding(c.input, c.from, c.to, &succeeded), c.expected);
        EXPECT_EQ(succeeded, !c.expected.empty());
    }
}

TEST(WindowsCodePage, GbkIsTheFallbackForGb18030) {
    const unsigned codePage = win32::gb18030CodePage();
    EXPECT_TRUE(codePage == 54936 || codePage == win32::TextCodePage) << codePage;
}

}  // namespace
}  // namespace sousuo
