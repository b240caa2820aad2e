// Where a window stands centred in an area (the strip's first place on the primary monitor).

#include "core/desktop.h"

#include <gtest/gtest.h>

namespace sousuo {
namespace {

TEST(CentredIn, TheHalvedDifferenceWithItsFractionDropped) {
    const struct {
        Rect area;
        int left;
        int top;
    } cases[] = {
        {{0, 0, 1920, 1080}, 732, 523},
        {{0, 0, 1024, 768}, 284, 367},
        {{1920, 0, 1280, 1024}, 1920 + 412, 495},
        {{-1280, -200, 1280, 1024}, -1280 + 412, -200 + 495},
        {{0, 0, 400, 30}, -27, -1},  // smaller than the window
    };
    for (const auto& c : cases) {
        const Rect place = centredIn(c.area, CollapsedSize);
        EXPECT_EQ(place.left, c.left) << c.area.left;
        EXPECT_EQ(place.top, c.top) << c.area.left;
        EXPECT_EQ(place.width, CollapsedSize.width);
        EXPECT_EQ(place.height, CollapsedSize.height);
    }
}

}  // namespace
}  // namespace sousuo
