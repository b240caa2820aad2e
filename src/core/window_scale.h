#pragma once
// The window layout at the window's scale. The layout is drawn for 96 DPI and 100 % text; on a
// screen with more pixels per inch or larger text every place and size grows by one factor, the
// window's scale, which each skin takes from its desktop. The window's properties (its place and
// size, its controls' places and sizes) are in the desktop's device pixels.

#include <array>

#include "core/controls.h"
#include "core/window_layout.h"

namespace sousuo {

/// The smallest scale: below it the strip would be smaller than its layout and its text cut.
inline constexpr double SmallestScale = 1.0;

/// The scale a desktop's numbers give, never below SmallestScale (a nonsense value, such as 0 or
/// NaN, counts as 1).
double windowScaleOf(double pixelsPerLayoutPixel);

/// A length of the layout at the scale, rounded to the nearest pixel (halves away from zero, as
/// the Windows desktop rounds its DPI arithmetic).
int scaledLength(int layoutPixels, double scale);

/// A size of the layout (CollapsedSize, ExpandedSize) at the scale.
Size scaledSize(Size layoutSize, double scale);

/// WindowLayout at the scale, in the same order, places still relative to the parent. Each
/// control's edges are scaled in window coordinates and rounded, so that controls that touch in
/// the layout still touch and none that are apart come to overlap; a control inside the strip
/// stays inside the scaled strip.
std::array<ControlLayout, WindowLayout.size()> scaledLayout(double scale);

/// One control's entry of scaledLayout.
ControlLayout scaledLayoutOf(Control control, double scale);

/// A stretch of a control along one axis, in window coordinates.
struct Span {
    int start;
    int length;
};

/// The query field's vertical span when its font needs `needed` pixels (text and frame): its
/// scaled span where that is enough; otherwise as tall as needed and moved up so that it still
/// ends inside the strip, but never above the strip's top (in a strip too low for the font, the
/// strip's whole height: the text is then cut at the bottom rather than the frame lost).
Span fittedFieldSpan(Span scaled, int needed, int stripHeight);

}  // namespace sousuo
