#pragma once
// Where a control's parent stands within the window: the platforms place their controls in window
// coordinates, the program speaks of places relative to the parent. Window thread only.

#include "core/window_layout.h"

namespace sousuo {

/// The place of the control's parent as `placeOf` gives a control's parent-relative place now
/// (nested parents add up through it); 0,0 for a direct child of the window.
template <typename PlaceOf>
Point parentOffset(Control control, PlaceOf placeOf) {
    const Control parent = layoutOf(control).parent;
    if (parent == Control::mainWindow) return {};
    return placeOf(parent);
}

}  // namespace sousuo
