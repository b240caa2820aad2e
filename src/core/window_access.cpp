/*
 * Reads a property through WindowAccess and narrows it to an integer or a Text, where a value of
 * another type reads as 0 or empty.
 */
#include "core/window_access.h"

#include <algorithm>

namespace sousuo {

std::int32_t readInt(WindowAccess& window, Control control, int index) {
    return intValue(window.readProperty(control, index));
}

Text readText(WindowAccess& window, Control control, int index) {
    return textValue(window.readProperty(control, index));
}

// Positions may go negative and sizes may not. 40000 becomes 32627, and a display mode of 5
// becomes 2.
std::int32_t clampPosition(std::int32_t value) { return std::clamp(value, -32627, 32627); }
std::int32_t clampSize(std::int32_t value) { return std::clamp(value, 0, 32627); }
std::int32_t clampDisplayMode(std::int32_t value) { return std::clamp(value, 0, 2); }

}  // namespace sousuo
