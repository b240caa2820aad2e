/*
 * Tests where the suggestion list goes and how wide it is. listPlace puts the list at the field's
 * bottom edge, moves it above the field when it would pass the bottom of the area and fits above,
 * keeps it below when it fits neither way, and slides it sideways to stay inside the area, pinning
 * it to the left edge when it is wider. listWidth takes the field's width but never less than
 * MinListWidth times the scale.
 */
#include "suggest/list_place.h"

#include <gtest/gtest.h>

#include <array>

namespace sousuo::suggest {
namespace {

TEST(ListPlaceTest, UnderTheFieldAboveWhenNoRoomBelowAndOnItsMonitorSideways) {
    const Rect first{0, 0, 1280, 1000};
    // A second monitor to the right of the first, 24 pixels taller.
    const Rect second{1280, 0, 1280, 1024};
    struct Case {
        const char* name;
        Rect field;
        Size size;
        Rect area;
        std::array<int, 4> expected;  // left, top, width, height
    };
    // clang-format off
    const Case cases[] = {
        {"room below: at the field's bottom edge", {100, 200, 300, 25}, {300, 220}, first, {100, 225, 300, 220}},
        {"no room below: its bottom at the field's top", {100, 900, 300, 25}, {300, 220}, first, {100, 680, 300, 220}},
        {"just fits below", {100, 755, 300, 25}, {300, 220}, first, {100, 780, 300, 220}},
        {"room on neither side: below", {100, 100, 300, 25}, {300, 950}, first, {100, 125, 300, 950}},
        {"past the right edge: moved left", {1100, 200, 300, 25}, {300, 220}, first, {980, 225, 300, 220}},
        {"past the left edge: moved right", {-50, 200, 300, 25}, {300, 220}, first, {0, 225, 300, 220}},
        {"wider than the area: at its left edge", {100, 200, 300, 25}, {1400, 220}, first, {0, 225, 1400, 220}},
        {"the second monitor's bottom", {1400, 980, 300, 25}, {300, 220}, second, {1400, 760, 300, 220}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // For a field at top 900, height 25, the list below would end at 1145, past 1000, so its
        // bottom goes to 900 and its top to 680; at the right edge, 1100 + 300 passes 1280, so
        // left becomes 980.
        const Rect place = listPlace(c.field, c.size, c.area);
        EXPECT_EQ((std::array{place.left, place.top, place.width, place.height}), c.expected)
            << c.name;
    }
}

TEST(ListPlaceTest, AsWideAsTheFieldButNeverNarrowerThanTheScaledMinimum) {
    EXPECT_EQ(listWidth(300, 1.0), 300);
    EXPECT_EQ(listWidth(100, 1.0), MinListWidth);
    // 100 at scale 1.5 gives 360, so MinListWidth is 240; a field of 400 already exceeds 360.
    EXPECT_EQ(listWidth(100, 1.5), 360);
    EXPECT_EQ(listWidth(400, 1.5), 400);
}

}  // namespace
}  // namespace sousuo::suggest
