/*
 * Scales the layout of window_layout.h by one factor. Each control's edges are scaled in window
 * coordinates and rounded, then made relative to the parent again, so edges that meet in the
 * layout round to the same pixel.
 */
#include "core/window_scale.h"

#include <algorithm>
#include <cmath>

namespace sousuo {

double windowScaleOf(double pixelsPerLayoutPixel) {
    // Written so that NaN fails the comparison and falls back as well.
    return pixelsPerLayoutPixel >= SmallestScale && std::isfinite(pixelsPerLayoutPixel)
               ? pixelsPerLayoutPixel
               : SmallestScale;
}

int scaledLength(int layoutPixels, double scale) {
    // lround rounds halves away from zero: 25 at scale 1.5 is 37.5, which becomes 38.
    return static_cast<int>(std::lround(layoutPixels * scale));
}

Size scaledSize(Size layoutSize, double scale) {
    return {scaledLength(layoutSize.width, scale), scaledLength(layoutSize.height, scale)};
}

ControlLayout scaledLayoutOf(Control control, double scale) {
    ControlLayout entry = layoutOf(control);
    if (control == Control::mainWindow) {
        // Its place is chosen at creation and kept in device pixels: only its size scales.
        const Size size = scaledSize({entry.width, entry.height}, scale);
        entry.width = size.width;
        entry.height = size.height;
        return entry;
    }
    const Point place = windowPlaceOf(control);
    const int left = scaledLength(place.x, scale);
    const int top = scaledLength(place.y, scale);
    // For searchButton the window place is (354, 3). At 1.25 the left edge is lround(442.5) = 443
    // and the right is lround(472.5) = 473, so the width is 30. The toolbar's x of 2 scales to 3,
    // which leaves 440 relative to it.
    entry.width = scaledLength(place.x + entry.width, scale) - left;
    entry.height = scaledLength(place.y + entry.height, scale) - top;
    entry.left = left;
    entry.top = top;
    if (entry.parent != Control::mainWindow) {
        const Point parent = windowPlaceOf(entry.parent);
        entry.left -= scaledLength(parent.x, scale);
        entry.top -= scaledLength(parent.y, scale);
    }
    return entry;
}

Span fittedFieldSpan(Span scaled, int needed, int stripHeight) {
    if (needed <= scaled.length) return scaled;
    // With scaled {5, 20}, 30 needed and a strip of 33, the span is {3, 30}. With 40 needed it is
    // {0, 33}.
    const int length = std::min(needed, stripHeight);
    return {std::max(0, std::min(scaled.start, stripHeight - length)), length};
}

std::array<ControlLayout, WindowLayout.size()> scaledLayout(double scale) {
    // The copy gives the array its size and order, and each entry is then replaced in place.
    std::array<ControlLayout, WindowLayout.size()> scaled = WindowLayout;
    for (ControlLayout& entry : scaled) entry = scaledLayoutOf(entry.control, scale);
    return scaled;
}

}  // namespace sousuo
