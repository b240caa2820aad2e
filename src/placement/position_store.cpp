#include "placement/position_store.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/file_attributes.h"
#include "placement/ini_file.h"
#include "placement/number_text.h"
#include "placement/position_file.h"

namespace sousuo {
namespace {

bool overlaps(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
              const Rect& monitor) {
    return left < std::int64_t{monitor.left} + monitor.width && left + width > monitor.left &&
           top < std::int64_t{monitor.top} + monitor.height && top + height > monitor.top;
}

// A window with no title bar and no task-bar button that opens out of every monitor's sight
// could never be brought back, so such a place is not applied. With no monitor known there is
// nothing to judge by, and the place is applied.
bool showsOnAMonitor(AppContext& context, std::int32_t left, std::int32_t top) {
    const std::vector<Rect> monitors = context.desktop.monitors();
    if (monitors.empty()) return true;
    const std::int32_t width = readInt(context.window, Control::mainWindow, prop::width);
    const std::int32_t height = readInt(context.window, Control::mainWindow, prop::height);
    // The window takes the place as its writes clamp it, and a size of 0 still takes a pixel.
    const std::int64_t placedLeft = clampPosition(left);
    const std::int64_t placedTop = clampPosition(top);
    for (const Rect& monitor : monitors) {
        if (overlaps(placedLeft, placedTop, std::max(width, 1), std::max(height, 1), monitor)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void restorePosition(AppContext& context) {
    const std::string path = positionFilePath(context);
    // Both are read before either is used: one edge alone moves nothing.
    const Text topText = readIniValue(path, TopSection, TopKey);
    const Text leftText = readIniValue(path, LeftSection, LeftKey);
    if (topText.empty() || leftText.empty()) return;

    const std::int32_t top = textToInt(topText);
    const std::int32_t left = textToInt(leftText);
    if (!showsOnAMonitor(context, left, top)) return;
    writeInt(context.window, Control::mainWindow, prop::top, top);
    writeInt(context.window, Control::mainWindow, prop::left, left);
}

void savePosition(AppContext& context) { savePosition(context, {}); }

void savePosition(AppContext& context, const ReplaceStepCheck& check) {
    const std::string path = positionFilePath(context);
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

    // The strip's own place, also while the expanded window stands moved onto its monitor.
    const std::int32_t top =
        readInt(context.window, Control::mainWindow, prop::top) + context.expandShift.top;
    const std::int32_t left =
        readInt(context.window, Control::mainWindow, prop::left) + context.expandShift.left;
    // Both edges in one replacement: no save leaves a file with one new edge and one old. The
    // new file is hidden (and so writable) before it takes the old one's place; a refused save
    // changes nothing.
    writeIniValues(path,
                   {IniSetting{TopSection, TopKey, intToText(top)},
                    IniSetting{LeftSection, LeftKey, intToText(left)}},
                   check, FileHidden);
}

}  // namespace sousuo
