/*
 * Keeps the expanded window inside the work area of the monitor that holds the collapsed strip.
 * keepExpandedOnMonitor takes the strip's place as the window's place plus context.expandShift,
 * picks the work area covering most of the strip, pulls the window's edges back to fit, and stores
 * the new shift. returnToStripPlace adds that shift back and clears it.
 */
#include "placement/expanded_place.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/window_scale.h"

namespace sousuo {
namespace {

// Length of the common part of the two spans, never negative: span 90 of length 20 against area 0
// of length 100 gives 10.
std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t areaStart,
                     std::int64_t areaLength) {
    return std::max<std::int64_t>(
        0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

// The work area that holds the larger part of the strip at its own place; the first of equals.
const Rect* areaHolding(const std::vector<Rect>& areas, std::int64_t left, std::int64_t top,
                        Size strip) {
    // A strip touching no area leaves this null, and the caller then moves nothing.
    const Rect* best = nullptr;
    std::int64_t bestShare = 0;
    for (const Rect& area : areas) {
        const std::int64_t share = overlap(left, strip.width, area.left, area.width) *
                                   overlap(top, strip.height, area.top, area.height);
        if (share > bestShare) {
            best = &area;
            bestShare = share;
        }
    }
    return best;
}

// Where an edge goes: back from the area's far end by the window's length, but never further
// than the area's near end and never forward of where it stands.
std::int64_t fittedEdge(std::int64_t edge, std::int64_t length, std::int64_t areaStart,
                        std::int64_t areaLength) {
    // Example: edge 1800, length 400, area 0 of length 1920 gives min(1800, 1520) = 1520; a window
    // longer than the area lands on areaStart.
    return std::min(edge, std::max(areaStart, areaStart + areaLength - length));
}

void moveTo(AppContext& context, std::int64_t left, std::int64_t top) {
    writeInt(context.window, Control::mainWindow, prop::top, static_cast<std::int32_t>(top));
    writeInt(context.window, Control::mainWindow, prop::left, static_cast<std::int32_t>(left));
}

}  // namespace

void keepExpandedOnMonitor(AppContext& context) {
    const std::vector<Rect> areas = context.desktop.workAreas();
    if (areas.empty()) return;
    const std::int64_t left = readInt(context.window, Control::mainWindow, prop::left);
    const std::int64_t top = readInt(context.window, Control::mainWindow, prop::top);
    const std::int64_t width = readInt(context.window, Control::mainWindow, prop::width);
    const std::int64_t height = readInt(context.window, Control::mainWindow, prop::height);

    PlaceShift& shift = context.expandShift;
    // Adding the stored shift recovers the strip's own place even when the window already stands
    // moved.
    const std::int64_t ownLeft = left + shift.left;
    const std::int64_t ownTop = top + shift.top;
    const Rect* area = areaHolding(areas, ownLeft, ownTop,
                                   scaledSize(CollapsedSize, context.desktop.windowScale()));
    if (!area) return;
    const std::int64_t fittedLeft = fittedEdge(left, width, area->left, area->width);
    const std::int64_t fittedTop = fittedEdge(top, height, area->top, area->height);
    if (fittedLeft != left || fittedTop != top) moveTo(context, fittedLeft, fittedTop);
    // The new shift is how far the window now stands left of and above the strip; zero when it
    // fits unmoved.
    shift = {static_cast<std::int32_t>(ownLeft - fittedLeft),
             static_cast<std::int32_t>(ownTop - fittedTop)};
}

void returnToStripPlace(AppContext& context) {
    PlaceShift& shift = context.expandShift;
    // A zero shift means the window stands at the strip's place, so nothing is written.
    if (shift.left == 0 && shift.top == 0) return;
    const std::int64_t left = readInt(context.window, Control::mainWindow, prop::left);
    const std::int64_t top = readInt(context.window, Control::mainWindow, prop::top);
    moveTo(context, left + shift.left, top + shift.top);
    shift = {};
}

}  // namespace sousuo
