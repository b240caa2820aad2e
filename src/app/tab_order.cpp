#include "app/tab_order.h"

#include <algorithm>
#include <vector>

namespace sousuo {

Control nextInTabOrder(Control from, bool backward, bool expanded) {
    std::vector<Control> order(TabOrder.begin(), TabOrder.end());
    if (!expanded) std::erase(order, Control::resultsBrowser);
    const auto found = std::find(order.begin(), order.end(), from);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = 0;
    if (found == order.end()) {
        index = backward ? count - 1 : 0;
    } else {
        index = ((found - order.begin()) + (backward ? count - 1 : 1)) % count;
    }
    return order[static_cast<std::size_t>(index)];
}

}  // namespace sousuo
