/*
 * Places a picture inside its box for one of three display modes, and picks filtered or copied
 * scaling by display depth.
 */
#include "pictures/picture_layout.h"

#include <algorithm>

namespace sousuo {

Rect layoutPicture(int mode, int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    // A picture without a positive size covers nothing in any mode.
    if (pictureWidth <= 0 || pictureHeight <= 0) return {};
    mode = std::clamp(mode, 0, 2);
    if (mode == 0) return {0, 0, pictureWidth, pictureHeight};
    if (mode == 1) return {0, 0, boxWidth, boxHeight};

    int width = pictureWidth;
    int height = pictureHeight;
    // Example: 400 x 200 in a 100 x 100 box gives 40000 >= 20000, so width 100, height 50, placed
    // at (0, 25).
    if (width > boxWidth || height > boxHeight) {
        // Shrink by the tighter of the two ratios, in integers so that the result is exact.
        if (static_cast<long long>(pictureWidth) * boxHeight >=
            static_cast<long long>(pictureHeight) * boxWidth) {
            width = boxWidth;
            height =
                static_cast<int>(static_cast<long long>(pictureHeight) * boxWidth / pictureWidth);
        } else {
            height = boxHeight;
            width =
                static_cast<int>(static_cast<long long>(pictureWidth) * boxHeight / pictureHeight);
        }
        // A very thin picture can round down to zero; one pixel is kept.
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    return {(boxWidth - width) / 2, (boxHeight - height) / 2, width, height};
}

bool smoothScaling(int depthBitsPerPixel) { return depthBitsPerPixel > 16; }

}  // namespace sousuo
