#pragma once
// Checks of a picture's headers made before any decoder sees the bytes. Image decoders size their
// buffers from header fields before they check them, or trust them altogether; each check here
// reads those fields itself and refuses what would make a decoder allocate more than the picture
// budget, or read or write outside its buffers. Internal to the picture code. Any thread.

#include <cstddef>

#include "core/text.h"

namespace sousuo {

/// Keeps a frame count of many tiny frames from turning into millions of small allocations.
inline constexpr std::size_t MaxPictureFrames = 4096;

/// A bitmap's info header is of a known length with a sound colour count, and its pixels start
/// inside the file.
bool bitmapHeadersFit(const Bytes& bytes);

/// Every image an icon's or cursor's directory lists lies inside the file and starts with a sound
/// info header.
bool iconDirectoryFits(const Bytes& bytes);

/// Every GIF frame lies within the logical screen, and together the frames fit the budget and the
/// frame count.
bool gifFramesFit(const Bytes& bytes);

/// The PNG's header chunk is whole and its size fits the budget.
bool pngSizeFits(const Bytes& bytes);

/// A JPEG frame header comes before the first scan, and its size fits the budget.
bool jpegSizeFits(const Bytes& bytes);

/// Decoders that fill what a file lacks with an empty colour need these too: the bytes hold every
/// row of an uncompressed bitmap, or a run-length bitmap's codes up to its end code.
bool bitmapPixelsPresent(const Bytes& bytes);
/// The GIF's blocks run to the trailer inside the file.
bool gifComplete(const Bytes& bytes);
/// The JPEG's end-of-image marker follows its first scan.
bool jpegComplete(const Bytes& bytes);

}  // namespace sousuo
