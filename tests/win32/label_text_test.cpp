// The shared label styles read for the Windows labels: their fonts.

#include "win32/label_text.h"

#include <gtest/gtest.h>

#include "core/window_style.h"

namespace sousuo::win32 {
namespace {

// The cases show how parseFontDescription splits its text: families are cut at commas and trimmed,
// and a last word of digits followed by "px" becomes the size. For the banner, only the first,
// second and last families are checked.
TEST(LabelText, FontDescriptionsGiveTheirFamiliesAndSize) {
    const FontDescription banner = parseFontDescription(LabelStyles[1].font);
    ASSERT_FALSE(banner.families.empty());
    EXPECT_EQ(banner.families.front(), L"\u5b8b\u4f53");
    EXPECT_EQ(banner.families[1], L"SimSun");
    EXPECT_EQ(banner.families.back(), L"Sans");
    EXPECT_EQ(banner.pixels, 16);

    struct Case {
        const char* description;
        std::vector<std::wstring> families;
        int pixels;
    };
    // Pixels stay 0 when no size is given, and a last word that is not digits plus "px", as in
    // "Sans 12pt" or "Sans x2px", stays part of the family name; empty pieces such as those in
    // ",," give no family.
    const Case cases[] = {
        {"", {}, 0},
        {"Sans 12px", {L"Sans"}, 12},
        {"Sans", {L"Sans"}, 0},
        {"12px", {}, 12},
        {" A ,  B C 9px ", {L"A", L"B C"}, 9},
        {"Sans 12pt", {L"Sans 12pt"}, 0},
        {"Sans x2px", {L"Sans x2px"}, 0},
        {",,", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const FontDescription got = parseFontDescription(c.description);
        EXPECT_EQ(got.families, c.families);
        EXPECT_EQ(got.pixels, c.pixels);
    }
}

}  // namespace
}  // namespace sousuo::win32
