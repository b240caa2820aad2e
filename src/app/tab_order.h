#pragma once
// The strip's keyboard order, as on Linux: the query field, then the search, reset and close
// buttons, then the results view while the window is expanded (collapsed, the view lies outside
// the window and keys sent to it would be lost).

#include <array>

#include "core/controls.h"

namespace sousuo {

inline constexpr std::array<Control, 5> TabOrder{Control::queryEdit, Control::searchButton,
                                                 Control::resetButton, Control::closeButton,
                                                 Control::resultsBrowser};

/// The control that Tab (backward: Shift+Tab) moves the keyboard focus to from `from`, round
/// the order. From a control outside the order, Tab goes to the first and Shift+Tab to the last.
Control nextInTabOrder(Control from, bool backward, bool expanded);

}  // namespace sousuo
