#pragma once
// The strip's keyboard order for the window's state: the query field, then the search, reset and
// close buttons, then the results view while the window is expanded (collapsed, the view lies
// outside the window and keys sent to it would be lost). The window model reports each change of
// the state with its order; the platforms only apply it.

#include <array>
#include <span>

#include "core/controls.h"

namespace sousuo {

inline constexpr std::array<Control, 5> TabOrder{Control::queryEdit, Control::searchButton,
                                                 Control::resetButton, Control::closeButton,
                                                 Control::resultsBrowser};

/// Whether a window of this height is expanded for the results: taller than the strip.
constexpr bool expandedAtHeight(int height) { return height > CollapsedSize.height; }

/// The keyboard order while the window is expanded or collapsed.
std::span<const Control> tabOrderFor(bool expanded);

/// The control that Tab (backward: Shift+Tab) moves the keyboard focus to from `from`, round
/// `order`. From a control outside the order, Tab goes to the first and Shift+Tab to the last.
Control nextInTabOrder(Control from, bool backward, std::span<const Control> order);

}  // namespace sousuo
