#pragma once
// What the decoders behind decodePicture share: the picture budget and the frames it allows.
// Internal to the decoders (here, src/posix/, src/win32/): callers use decodePicture. Any thread.

#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

namespace sousuo {

/// Whether width x height pixels (4 bytes each) still fit in MaxPictureBytes once usedBytes are
/// taken. Sizes of zero or below never fit.
bool fitsPictureBudget(std::int64_t width, std::int64_t height, std::size_t usedBytes = 0);

/// A frame of width x height pixels with its RGBA buffer allocated (zero), after the budget check.
PictureFrame makeFrame(int width, int height, int delayMs = 0);

}  // namespace sousuo
