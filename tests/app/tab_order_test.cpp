// The strip's keyboard order, collapsed and expanded.

#include "app/tab_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace sousuo {
namespace {

// Steps from a control through the order for the given state and collects every control landed on,
// so a wrap past either end shows up in the list.
std::vector<Control> walk(Control from, bool backward, bool expanded, int steps) {
    std::vector<Control> visited;
    for (int step = 0; step < steps; ++step) {
        from = nextInTabOrder(from, backward, tabOrderFor(expanded));
        visited.push_back(from);
    }
    return visited;
}

TEST(TabOrder, TheResultsViewTakesPartOnlyWhileExpanded) {
    using enum Control;
    // Collapsed, four forward steps from queryEdit come back to it. Expanded, it takes five, with
    // resultsBrowser between closeButton and queryEdit.
    EXPECT_EQ(walk(queryEdit, false, false, 4),
              (std::vector{searchButton, resetButton, closeButton, queryEdit}));
    EXPECT_EQ(walk(queryEdit, false, true, 5),
              (std::vector{searchButton, resetButton, closeButton, resultsBrowser, queryEdit}));
    EXPECT_EQ(walk(queryEdit, true, false, 4),
              (std::vector{closeButton, resetButton, searchButton, queryEdit}));
    EXPECT_EQ(walk(queryEdit, true, true, 2), (std::vector{resultsBrowser, closeButton}));
    // The view keeps no place once the window has collapsed under it.
    EXPECT_EQ(nextInTabOrder(resultsBrowser, false, tabOrderFor(false)), queryEdit);
}

TEST(TabOrder, FromOutsideTheOrderTabStartsAtEitherEnd) {
    using enum Control;
    // Going forward, these controls land on the first entry. Going backward, they land on the
    // last, which is resultsBrowser when expanded and closeButton when collapsed.
    for (const Control outside : {mainWindow, dragLabel, bannerLabel, toolbarGroup}) {
        EXPECT_EQ(nextInTabOrder(outside, false, tabOrderFor(true)), queryEdit);
        EXPECT_EQ(nextInTabOrder(outside, true, tabOrderFor(true)), resultsBrowser);
        EXPECT_EQ(nextInTabOrder(outside, true, tabOrderFor(false)), closeButton);
    }
}

}  // namespace
}  // namespace sousuo
