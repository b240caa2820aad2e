#include "core/window_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sousuo {
namespace {

struct Box {
    Control control;
    int left;
    int top;
    int right;
    int bottom;
};

// A control's box in window coordinates, from a scaled layout.
Box windowBoxOf(const std::array<ControlLayout, WindowLayout.size()>& layout, Control control) {
    const auto find = [&](Control wanted) -> const ControlLayout& {
        for (const ControlLayout& entry : layout) {
            if (entry.control == wanted) return entry;
        }
        return layout[0];
    };
    const ControlLayout& entry = find(control);
    int left = entry.left;
    int top = entry.top;
    if (entry.parent != Control::mainWindow) {
        left += find(entry.parent).left;
        top += find(entry.parent).top;
    }
    return {control, left, top, left + entry.width, top + entry.height};
}

constexpr Control StripControls[] = {Control::closeButton, Control::queryEdit,
                                     Control::searchButton, Control::resetButton,
                                     Control::dragLabel};

TEST(WindowScale, EveryControlOfTheStripStaysInsideItAndApartAtEveryScale) {
    const struct {
        double scale;
        Size strip;
        Size expanded;
    } rows[] = {
        {1.0, {455, 33}, {1142, 567}},  {1.25, {569, 41}, {1428, 709}},
        {1.5, {683, 50}, {1713, 851}},  {1.75, {796, 58}, {1999, 992}},
        {2.0, {910, 66}, {2284, 1134}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scale);
        const Size strip = scaledSize(CollapsedSize, row.scale);
        EXPECT_EQ(strip.width, row.strip.width);
        EXPECT_EQ(strip.height, row.strip.height);
        const Size expanded = scaledSize(ExpandedSize, row.scale);
        EXPECT_EQ(expanded.width, row.expanded.width);
        EXPECT_EQ(expanded.height, row.expanded.height);

        const auto layout = scaledLayout(row.scale);
        EXPECT_EQ(layout[0].width, strip.width);
        EXPECT_EQ(layout[0].height, strip.height);
        std::vector<Box> boxes;
        for (const Control control : StripControls) {
            const Box box = windowBoxOf(layout, control);
            SCOPED_TRACE(controlName(control));
            EXPECT_GE(box.left, 0);
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.right, strip.width);
            EXPECT_LE(box.bottom, strip.height);
            EXPECT_GT(box.right - box.left, 0);
            EXPECT_GT(box.bottom - box.top, 0);
            for (const Box& other : boxes) {
                const bool apart = box.right <= other.left || other.right <= box.left ||
                                   box.bottom <= other.top || other.bottom <= box.top;
                EXPECT_TRUE(apart) << "overlaps " << controlName(other.control);
            }
            boxes.push_back(box);
        }
        // The group's frame still starts above the window's edge and reaches its bottom; the
        // browser starts at the strip's bottom; the banner starts right of the strip.
        const Box group = windowBoxOf(layout, Control::toolbarGroup);
        EXPECT_LT(group.top, 0);
        EXPECT_EQ(group.bottom, strip.height);
        EXPECT_EQ(windowBoxOf(layout, Control::resultsBrowser).top, strip.height);
        EXPECT_GT(windowBoxOf(layout, Control::bannerLabel).left, strip.width);
    }
}

TEST(WindowScale, TheQueryFieldGrowsForItsFontWithinTheStrip) {
    const struct {
        Span scaled;
        int needed;
        int stripHeight;
        Span fitted;
    } rows[] = {
        {{3, 27}, 20, 33, {3, 27}},                              // room enough: the layout's span
        {{3, 27}, 27, 33, {3, 27}}, {{3, 27}, 29, 33, {3, 29}},  // grows downwards while it fits
        {{3, 27}, 31, 33, {2, 31}},                              // then moves up
        {{3, 27}, 33, 33, {0, 33}}, {{3, 27}, 40, 33, {0, 33}},  // never past the strip
        {{5, 41}, 44, 50, {5, 44}},
    };
    for (const auto& row : rows) {
        const Span fitted = fittedFieldSpan(row.scaled, row.needed, row.stripHeight);
        EXPECT_EQ(fitted.start, row.fitted.start) << row.needed;
        EXPECT_EQ(fitted.length, row.fitted.length) << row.needed;
    }
}

TEST(WindowScale, AtOneTheLayoutIsUnchanged) {
    const auto layout = scaledLayout(1.0);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(controlName(layout[i].control));
        EXPECT_EQ(layout[i].left, WindowLayout[i].left);
        EXPECT_EQ(layout[i].top, WindowLayout[i].top);
        EXPECT_EQ(layout[i].width, WindowLayout[i].width);
        EXPECT_EQ(layout[i].height, WindowLayout[i].height);
    }
}

TEST(WindowScale, NoScaleBelowOneAndNonsenseCountsAsOne) {
    const struct {
        double given;
        double scale;
    } rows[] = {
        {1.5, 1.5},
        {2.0, 2.0},
        {0.75, 1.0},
        {0.0, 1.0},
        {-2.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& row : rows) EXPECT_EQ(windowScaleOf(row.given), row.scale) << row.given;
}

}  // namespace
}  // namespace sousuo
