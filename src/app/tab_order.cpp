/*
 * Chooses the keyboard order for the window's state and steps Tab or Shift+Tab round it, wrapping
 * at either end.
 */
#include "app/tab_order.h"

#include <algorithm>

namespace sousuo {

static_assert(TabOrder.back() == Control::resultsBrowser, "collapsed, the view's place goes");

std::span<const Control> tabOrderFor(bool expanded) {
    const std::span<const Control> all(TabOrder);
    // Collapsed, the order loses its last entry, which the assertion above pins to the results
    // view.
    return expanded ? all : all.first(all.size() - 1);
}

Control nextInTabOrder(Control from, bool backward, std::span<const Control> order) {
    const auto found = std::find(order.begin(), order.end(), from);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = 0;
    if (found == order.end()) {
        index = backward ? count - 1 : 0;
    } else {
        // Backward adds count - 1, one step back modulo count: in the five-control order,
        // Shift+Tab from index 0 gives (0 + 4) % 5 = 4, the results view.
        index = ((found - order.begin()) + (backward ? count - 1 : 1)) % count;
    }
    return order[static_cast<std::size_t>(index)];
}

}  // namespace sousuo
