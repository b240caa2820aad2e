#pragma once
// Keeps the expanded window on the strip's monitor. The window grows to the right and downwards
// from the strip's corner; where that would cross the work area of the monitor that holds the
// strip, the window is moved left and up while expanded and put back when it shrinks again. The
// strip's own place (what is saved) is the window's place plus context.expandShift. Window thread.

#include "program/app_context.h"

namespace sousuo {

/// After the window has grown: moves it left and up just enough to stay within the work area of
/// the monitor that holds the strip (never right or down, never past the area's left or top
/// edge); a window that stands within it stays. Writes top, then left, and only when the place
/// changes. No move without a work area under the strip.
void keepExpandedOnMonitor(AppContext& context);

/// After the window has shrunk to the strip: puts it back at the strip's own place (top, then
/// left) when it was moved.
void returnToStripPlace(AppContext& context);

}  // namespace sousuo
