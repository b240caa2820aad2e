/*
 * Checks brokenEvery, which places a separator after each run of count whole characters in char or
 * wchar_t text.
 */
#include "core/caption_lines.h"

#include <gtest/gtest.h>

#include "core/window_style.h"

namespace sousuo {
namespace {

TEST(CaptionLines, TheHandleCaptionBreaksAfterItsSecondCharacterInBothEncodings) {
    // The first label style is the drag handle. Per the expected text, its line holds two
    // characters.
    const LabelStyle& handle = LabelStyles[0];
    ASSERT_EQ(handle.control, Control::dragLabel);
    EXPECT_EQ(brokenEvery<char>("按我移动", handle.charactersPerLine, "\n"), "按我\n移动");
    EXPECT_EQ(brokenEvery<wchar_t>(L"\u6309\u6211\u79fb\u52a8", handle.charactersPerLine, L"\r\n"),
              L"\u6309\u6211\r\n\u79fb\u52a8");
}

TEST(CaptionLines, BreaksBetweenCharactersNeverInsideOne) {
    const struct {
        std::string_view caption;
        int count;
        std::string_view lines;
    } rows[] = {
        {"abcde", 2, "ab|cd|e"},
        {"ab", 2, "ab"},
        {"", 2, ""},
        {"abc", 0, "abc"},
        {"abc", -1, "abc"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80|x"},
    };
    // No separator follows the last run, and a count of zero or below leaves the text whole. Each
    // four-byte UTF-8 character counts as one.
    for (const auto& row : rows) {
        EXPECT_EQ(brokenEvery<char>(row.caption, row.count, "|"), row.lines) << row.caption;
    }
    // UTF-16 (Windows): a surrogate pair is one character.
    const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(brokenEvery<wchar_t>(pair + pair + L"x", 2, L"|"), pair + pair + L"|x");
}

}  // namespace
}  // namespace sousuo
