#pragma once
// Where the suggestion list stands on the screen, for both skins: under the query field, or above
// it when the field's monitor has no room below, moved sideways to stay on that monitor.

#include "core/geometry.h"

namespace sousuo::suggest {

/// The list is as wide as the field, but never narrower than this (layout pixels), so that a row
/// shows more than a word or two.
inline constexpr int MinListWidth = 240;

/// The list's width for a field of that width (device pixels) at the window's scale.
int listWidth(int fieldWidth, double scale);

/// The list's rectangle, `size` big, for the field's rectangle on the screen and the work area of
/// the field's monitor: its top at the field's bottom edge, or its bottom at the field's top edge
/// when it would pass the work area's bottom and there is room above; its left at the field's left
/// edge, moved left so that its right edge stays in the work area (but never past the area's left
/// edge).
Rect listPlace(const Rect& field, Size size, const Rect& workArea);

}  // namespace sousuo::suggest
