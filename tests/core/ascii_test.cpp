/*
 * Checks the ASCII-only case helpers: equalsNoCase on a table of pairs, startsWithNoCase with a
 * prefix longer than the text, and asciiUpper.
 */
#include "core/ascii.h"

#include <gtest/gtest.h>

namespace sousuo {
namespace {

// Only the 26 ASCII letters fold; every other byte must match itself.
TEST(Ascii, NamesMatchWithoutRegardToAsciiCaseOnly) {
    struct Case {
        const char* name;
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const Case cases[] = {
        {"same", "Content-Length", "Content-Length", true},
        {"folded", "content-length", "CONTENT-LENGTH", true},
        {"neighbours of the letters", "@[`{", "`{@[", false},
        {"lengths differ", "abc", "abcd", false},
        {"bytes above 0x7F never fold", "\xC1\xBF", "\xE1\xBF", false},
        {"empty", "", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.name;

    EXPECT_TRUE(startsWithNoCase("HTTPS://x", "https://"));
    EXPECT_FALSE(startsWithNoCase("http", "https://"));
    // Only the letters fold; the byte above 0x7F and the digits pass through unchanged.
    EXPECT_EQ(asciiUpper(std::string_view("gb18030-\xE4z")), "GB18030-\xE4Z");
}

}  // namespace
}  // namespace sousuo
