// Cutting a caption to what its label can show: whole characters only, from the start or around
// the middle.

#include "core/character_window.h"

#include <gtest/gtest.h>

#include <string>

namespace sousuo {
namespace {

TEST(CharacterWindow, KeepsWholeCharactersFromTheStartOrTheMiddle) {
    const std::string chinese = "搜索服务无法连接";  // eight characters of three bytes each
    const struct {
        std::string text;
        std::size_t max;
        KeptPart part;
        std::string kept;
    } rows[] = {
        {"abcdef", 6, KeptPart::start, "abcdef"},
        {"abcdef", 10, KeptPart::middle, "abcdef"},
        {"", 0, KeptPart::middle, ""},
        {"abcdef", 3, KeptPart::start, "abc"},
        {"abcdef", 2, KeptPart::middle, "cd"},
        {"abcdefg", 3, KeptPart::middle, "cde"},
        {"abcdef", 0, KeptPart::start, ""},
        {chinese, 2, KeptPart::start, "搜索"},
        {chinese, 2, KeptPart::middle, "务无"},
        {"a中b文c", 3, KeptPart::middle, "中b文"},
        // Stray continuation bytes stay with what comes before them; a cut character is one.
        {"\x80\x80xyz\xE4", 2, KeptPart::start, "\x80\x80x"},
        {"ab\xE4\xB8", 3, KeptPart::start, "ab\xE4\xB8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + " / " + std::to_string(row.max));
        EXPECT_EQ(std::string(characterWindow(row.text, row.max, row.part)), row.kept);
    }
}

TEST(CharacterWindow, AHugeTextComesDownToTheLimit) {
    std::string huge;
    for (int i = 0; i < 1000000; ++i) huge += "广告";
    const std::string_view kept = characterWindow(huge, 500, KeptPart::middle);
    EXPECT_EQ(kept.size(), 500u * 3);
    EXPECT_EQ(kept.substr(0, 3), "广");
}

}  // namespace
}  // namespace sousuo
