#pragma once
// Pictures written to picture boxes: the format is taken from the first bytes, then the bytes are
// decoded into RGBA frames that the toolkit draws. Anything that does not decode leaves the box
// bare.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace sousuo {

enum class PictureFormat : std::uint8_t {
    none,
    bitmap,
    jpeg,
    png,
    icon,
    cursor,
    gif,
    pcx8,
    pcx1,
};

std::string_view pictureFormatName(PictureFormat format);

/// The format by the first 8 bytes, tried in table order; fewer than 8 bytes have no format.
PictureFormat detectPictureFormat(const Bytes& bytes);

/// One frame: width x height pixels, 4 bytes each (R, G, B, A; not premultiplied), rows top down.
struct PictureFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    int delayMs = 0;  // how long the frame shows in an animation; 0 for a still picture
};

/// How long an animation shows a frame whose delay is delayMs: delays of 10 ms and less are taken
/// as 100 ms, as browsers do, so that such pictures do not spin.
constexpr int shownFrameDelay(int delayMs) { return delayMs <= 10 ? 100 : delayMs; }

/// A decoded picture: one frame, or several for an animation that loops.
struct Picture {
    std::vector<PictureFrame> frames;
    int width() const { return frames.empty() ? 0 : frames.front().width; }
    int height() const { return frames.empty() ? 0 : frames.front().height; }
};

/// The most pixel memory one picture may need (all frames together); larger pictures are refused.
inline constexpr std::size_t MaxPictureBytes = std::size_t{64} << 20;

// The decoders behind decodePicture. PCX is decoded here; the others are the platform's
// (src/posix/ over libjpeg, libpng and gdk-pixbuf, src/win32/ over WIC), which stand above this
// folder. Each decoder checks the declared size against MaxPictureBytes before it allocates pixels,
// and gives nothing when the bytes stop early or are inconsistent. Any thread.
std::optional<Picture> decodeJpeg(const Bytes& bytes);
std::optional<Picture> decodePng(const Bytes& bytes);
/// Windows bitmap, icon, cursor and GIF (every frame of an animation, composited).
std::optional<Picture> decodeWithPixbuf(const Bytes& bytes, PictureFormat format);
/// PCX with 8 bits per pixel (palette at the end, or three colour planes) or 1 bit per pixel.
std::optional<Picture> decodePcx(const Bytes& bytes);

/// Decodes the bytes; nothing when they have no known format, stop early, are inconsistent, or
/// would need more than MaxPictureBytes of pixels (refused before the pixels are allocated).
/// Animated GIFs give every frame, composited, with its delay. Any thread; bitmaps, icons,
/// cursors and GIFs are decoded one at a time across threads. Inline, so that the platform's
/// decoders are linked by the program that calls it rather than by this folder's library.
inline std::optional<Picture> decodePicture(const Bytes& bytes) {
    const PictureFormat format = detectPictureFormat(bytes);
    switch (format) {
        case PictureFormat::none:
            return std::nullopt;
        case PictureFormat::jpeg:
            return decodeJpeg(bytes);
        case PictureFormat::png:
            return decodePng(bytes);
        case PictureFormat::bitmap:
        case PictureFormat::icon:
        case PictureFormat::cursor:
        case PictureFormat::gif:
            return decodeWithPixbuf(bytes, format);
        case PictureFormat::pcx8:
        case PictureFormat::pcx1:
            return decodePcx(bytes);
    }
    return std::nullopt;
}

}  // namespace sousuo
