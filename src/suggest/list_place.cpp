/*
 * Works out the suggestion list's width and its rectangle on the screen from the rectangles and
 * scale the caller passes in.
 */
#include "suggest/list_place.h"

#include <algorithm>

#include "core/window_scale.h"

namespace sousuo::suggest {

int listWidth(int fieldWidth, double scale) {
    return std::max(fieldWidth, scaledLength(MinListWidth, scale));
}

Rect listPlace(const Rect& field, Size size, const Rect& workArea) {
    const int areaBottom = workArea.top + workArea.height;
    int top = field.top + field.height;
    // The list goes above only when there is room there too; a list that fits neither way stays
    // below and runs past the work area's bottom.
    if (top + size.height > areaBottom && field.top - size.height >= workArea.top) {
        top = field.top - size.height;
    }
    // Example: work area left 0 and width 1000, list 300 wide, field left 900: the upper bound is
    // 700, so left is 700.
    const int left =
        std::clamp(field.left, workArea.left,
                   std::max(workArea.left, workArea.left + workArea.width - size.width));
    return {left, top, size.width, size.height};
}

}  // namespace sousuo::suggest
