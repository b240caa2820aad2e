/*
 * Names picture formats, tells a buffer's format from its first eight bytes, checks a picture's
 * pixel size against the shared budget, and allocates blank RGBA frames. detectPictureFormat
 * chooses the branch of decodePicture, and fitsPictureBudget serves the size checks that run
 * before any pixels are allocated.
 */
#include "pictures/picture.h"

#include "pictures/picture_decoders.h"

namespace sousuo {

std::string_view pictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::none:
            return "none";
        case PictureFormat::bitmap:
            return "bitmap";
        case PictureFormat::jpeg:
            return "jpeg";
        case PictureFormat::png:
            return "png";
        case PictureFormat::icon:
            return "icon";
        case PictureFormat::cursor:
            return "cursor";
        case PictureFormat::gif:
            return "gif";
        case PictureFormat::pcx8:
            return "pcx8";
        case PictureFormat::pcx1:
            return "pcx1";
    }
    // Reached only by a value outside the nine enumerators, such as one cast from a stray byte.
    return "none";
}

PictureFormat detectPictureFormat(const Bytes& bytes) {
    // Returning here means every index read below stays within bytes 0 to 7.
    if (bytes.size() < 8) return PictureFormat::none;
    const auto at = [&](std::size_t i) { return bytes[i]; };
    const auto starts = [&](std::string_view prefix) {
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (at(i) != static_cast<std::uint8_t>(prefix[i])) return false;
        }
        return true;
    };
    // Icons and cursors also need a non-zero image count: bytes 01 00 at 4 and 5 mean one image.
    const bool imageCount = at(4) != 0 || at(5) != 0;  // little-endian count after the type word

    // The first match wins; the two PCX tests differ in version and in bits per pixel.
    if (starts("BM")) return PictureFormat::bitmap;
    if (at(0) == 0xFF && at(1) == 0xD8) return PictureFormat::jpeg;
    if (at(0) == 0x89 && starts("\x89PNG")) return PictureFormat::png;
    if (starts(std::string_view("\x00\x00\x01\x00", 4)) && imageCount) return PictureFormat::icon;
    if (starts(std::string_view("\x00\x00\x02\x00", 4)) && imageCount) return PictureFormat::cursor;
    if (starts("GIF87a") || starts("GIF89a")) return PictureFormat::gif;
    if (at(0) == 0x0A && at(1) <= 5 && at(2) == 0x01 && at(3) == 0x08) return PictureFormat::pcx8;
    if (at(0) == 0x0A && at(1) == 0x03 && at(2) == 0x01 && at(3) == 0x01)
        return PictureFormat::pcx1;
    return PictureFormat::none;
}

bool fitsPictureBudget(std::int64_t width, std::int64_t height, std::size_t usedBytes) {
    // A usedBytes above the budget gives false here, so the subtraction below never wraps.
    if (width <= 0 || height <= 0 || usedBytes > MaxPictureBytes) return false;
    // Each factor is checked against the room left, so the product cannot overflow.
    const auto room = static_cast<std::uint64_t>(MaxPictureBytes - usedBytes) / 4;
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    return w <= room && h <= room / w;
}

PictureFrame makeFrame(int width, int height, int delayMs) {
    PictureFrame frame;
    frame.width = width;
    frame.height = height;
    frame.delayMs = delayMs;
    // Fills the pixels with zeros; the size is taken as given, so it must already fit the budget.
    frame.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return frame;
}

}  // namespace sousuo
