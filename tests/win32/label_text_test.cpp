// The shared label styles read for the Windows labels: lines and fonts.

#include "win32/label_text.h"

#include <gtest/gtest.h>

#include "core/window_style.h"

namespace sousuo::win32 {
namespace {

TEST(LabelText, TheHandleCaptionBreaksAfterItsSecondCharacter) {
    const LabelStyle& handle = LabelStyles[0];
    ASSERT_EQ(handle.control, Control::dragLabel);
    EXPECT_EQ(brokenEvery(L"\u6309\u6211\u79fb\u52a8", handle.charactersPerLine),
              L"\u6309\u6211\r\n\u79fb\u52a8");
    EXPECT_EQ(brokenEvery(L"abcde", 2), L"ab\r\ncd\r\ne");
    EXPECT_EQ(brokenEvery(L"ab", 2), L"ab");
    EXPECT_EQ(brokenEvery(L"", 2), L"");
    EXPECT_EQ(brokenEvery(L"abc", 0), L"abc");
    // A character outside the basic plane is one character, never split.
    EXPECT_EQ(brokenEvery(L"\U0001F600\U0001F600x", 2), L"\U0001F600\U0001F600\r\nx");
}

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
