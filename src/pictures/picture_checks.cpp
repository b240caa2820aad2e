#include "pictures/picture_checks.h"

#include <cstdint>

#include "pictures/picture_decoders.h"

namespace sousuo {
namespace {

std::uint32_t littleEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The bitmap and icon modules size buffers from two fields of the info header before they check
// them: the header's own length (four bytes could ask for 4 GiB; no header is longer than 124
// bytes) and the palette's colour count (read as a signed number, so 0xFFFFFFFF passes their check
// and asks for 4 GiB; and multiplied by 4 in 32 bits, even where the depth needs no palette). Both
// are checked here first, for the header that starts at `at`.
bool infoHeaderFits(const Bytes& bytes, std::size_t at) {
    if (bytes.size() < at + 4) return false;
    const std::uint32_t infoSize = littleEndian32(bytes, at);
    if (infoSize < 12 || infoSize > 124) return false;
    if (infoSize < 40 || bytes.size() < at + 36) return true;  // no colour count to check
    // Deeper pictures need no palette; a table for them still has at most 256 colours.
    const unsigned bits = bytes[at + 14] | bytes[at + 15] << 8;
    return littleEndian32(bytes, at + 32) <= (1u << (bits < 8 ? bits : 8));
}

std::size_t colourTableSize(std::uint8_t flags) {
    return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 3]);
}

unsigned bigEndian16(const Bytes& bytes, std::size_t at) {
    return static_cast<unsigned>(bytes[at]) << 8 | bytes[at + 1];
}

}  // namespace

// Every image that an icon's directory lists must lie inside the file (the icon module fills the
// colour rows first and the transparency mask after them, so the rows alone cannot show a cut
// mask) and start with a sound info header. Images stored as PNG are not read by the module.
bool iconDirectoryFits(const Bytes& bytes) {
    constexpr std::size_t HeaderSize = 6;
    constexpr std::size_t EntrySize = 16;
    constexpr std::size_t InfoHeaderSize = 40;
    const std::size_t count = static_cast<std::size_t>(bytes[4] | bytes[5] << 8);
    if (bytes.size() < HeaderSize + count * EntrySize) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = HeaderSize + i * EntrySize;
        const std::uint64_t size = littleEndian32(bytes, entry + 8);
        const std::uint64_t offset = littleEndian32(bytes, entry + 12);
        if (size < InfoHeaderSize || offset + size > bytes.size()) return false;
        if (!infoHeaderFits(bytes, static_cast<std::size_t>(offset))) return false;
    }
    return true;
}

// A bitmap's info header, and where its pixels start: the module grows its buffer up to that
// offset, so it must lie inside the file.
bool bitmapHeadersFit(const Bytes& bytes) {
    constexpr std::size_t PixelsOffsetAt = 10;
    constexpr std::size_t InfoAt = 14;  // after the file header
    return bytes.size() >= InfoAt && littleEndian32(bytes, PixelsOffsetAt) <= bytes.size() &&
           infoHeaderFits(bytes, InfoAt);
}

// The GIF module trusts the image descriptors. It decodes every frame while it loads, into a buffer
// of the frame's own width x height, a product it takes as a signed int: 65535 x 65535 wraps, asks
// for exabytes, and the failed allocation aborts the process. And when it clears a frame that lies
// outside the logical screen it computes a negative length and writes far out of bounds. So the
// frames are listed here first, walking the blocks as the module does (bytes that start no block
// are skipped): each must lie within the screen, as the format requires, and together they must
// fit the budget and the frame count, as the composited frames will have to.
bool gifFramesFit(const Bytes& bytes) {
    constexpr std::size_t ScreenEnd = 13;  // signature and logical screen descriptor
    if (bytes.size() < ScreenEnd) return false;
    const int screenWidth = bytes[6] | bytes[7] << 8;
    const int screenHeight = bytes[8] | bytes[9] << 8;
    std::size_t at = ScreenEnd + colourTableSize(bytes[10]);
    const auto skipSubBlocks = [&] {
        while (at < bytes.size()) {
            const std::size_t length = bytes[at++];
            if (length == 0) return;
            at += length;
        }
    };
    std::size_t frames = 0;
    std::size_t usedBytes = 0;
    while (at < bytes.size()) {
        const std::uint8_t introducer = bytes[at++];
        if (introducer == 0x3B) break;  // trailer
        if (introducer == 0x21) {       // extension: a label, then sub-blocks
            ++at;
            skipSubBlocks();
        } else if (introducer == 0x2C) {  // image descriptor
            if (at + 9 > bytes.size()) break;
            const int left = bytes[at] | bytes[at + 1] << 8;
            const int top = bytes[at + 2] | bytes[at + 3] << 8;
            const int width = bytes[at + 4] | bytes[at + 5] << 8;
            const int height = bytes[at + 6] | bytes[at + 7] << 8;
            at += 9 + colourTableSize(bytes[at + 8]) + 1;  // and the LZW code size
            if (++frames > MaxPictureFrames) return false;
            if (left + width > screenWidth || top + height > screenHeight) return false;
            if (width > 0 && height > 0) {
                if (!fitsPictureBudget(width, height, usedBytes)) return false;
                usedBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
            }
            skipSubBlocks();
        }
    }
    return true;
}

bool pngSizeFits(const Bytes& bytes) {
    // Signature, then the header chunk: length 13, "IHDR", width, height.
    constexpr std::size_t HeaderEnd = 8 + 8 + 8;
    if (bytes.size() < HeaderEnd || bigEndian32(bytes, 8) != 13) return false;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    return fitsPictureBudget(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
}

bool jpegSizeFits(const Bytes& bytes) {
    // Markers follow the start of image; each but the stand-alone ones carries a 16-bit length.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian16(bytes, at + 2);
        if (length < 2) return false;
        const bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7 || at + 9 > bytes.size()) return false;
            const unsigned height = bigEndian16(bytes, at + 5);
            const unsigned width = bigEndian16(bytes, at + 7);
            return fitsPictureBudget(width, height);
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // a scan or the end before any frame
        at += 2 + length;
    }
    return false;
}

namespace {

std::int64_t signed32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(littleEndian32(bytes, at));
}

// Walks the codes of a run-length bitmap; true when the end code lies inside the file.
bool runLengthCodesEnd(const Bytes& bytes, std::size_t at, bool fourBits) {
    while (at + 2 <= bytes.size()) {
        const std::uint8_t count = bytes[at];
        const std::uint8_t value = bytes[at + 1];
        at += 2;
        if (count != 0 || value == 0) continue;  // a run, or the end of a line
        if (value == 1) return true;             // the end of the bitmap
        if (value == 2) {                        // a move: two more bytes
            at += 2;
            continue;
        }
        // Absolute pixels, padded to a whole 16-bit word.
        const std::size_t length = fourBits ? (value + 1u) / 2 : value;
        at += (length + 1) & ~std::size_t{1};
    }
    return false;
}

}  // namespace

bool bitmapPixelsPresent(const Bytes& bytes) {
    constexpr std::size_t InfoAt = 14;
    if (bytes.size() < InfoAt + 16) return false;
    const std::size_t pixelsAt = littleEndian32(bytes, 10);
    const std::uint32_t infoSize = littleEndian32(bytes, InfoAt);
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, never compressed
        width = bytes[18] | bytes[19] << 8;
        height = bytes[20] | bytes[21] << 8;
        bits = bytes[24] | bytes[25] << 8;
    } else {
        if (bytes.size() < InfoAt + 20) return false;
        width = signed32(bytes, 18);
        height = signed32(bytes, 22);
        bits = bytes[28] | bytes[29] << 8;
        compression = littleEndian32(bytes, 30);
    }
    if (compression == 1 || compression == 2) {
        return runLengthCodesEnd(bytes, pixelsAt, compression == 2);
    }
    if (width <= 0 || bits == 0 || bits > 32 ||
        !fitsPictureBudget(width, height < 0 ? -height : height)) {
        return false;
    }
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return pixelsAt + stride * rows <= bytes.size();
}

bool gifComplete(const Bytes& bytes) {
    constexpr std::size_t ScreenEnd = 13;
    if (bytes.size() < ScreenEnd) return false;
    std::size_t at = ScreenEnd + colourTableSize(bytes[10]);
    // Each run of sub-blocks must end with its zero length inside the file.
    const auto skipSubBlocks = [&] {
        while (at < bytes.size()) {
            const std::size_t length = bytes[at++];
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    while (at < bytes.size()) {
        const std::uint8_t introducer = bytes[at++];
        if (introducer == 0x3B) return true;
        if (introducer == 0x21) {
            ++at;
            if (!skipSubBlocks()) return false;
        } else if (introducer == 0x2C) {
            if (at + 9 > bytes.size()) return false;
            at += 9 + colourTableSize(bytes[at + 8]) + 1;
            if (!skipSubBlocks()) return false;
        } else {
            return false;
        }
    }
    return false;
}

bool jpegComplete(const Bytes& bytes) {
    // The first scan's header; the end marker must come somewhere after it.
    for (std::size_t at = 2; at + 1 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] != 0xDA) continue;
        for (std::size_t end = at + 2; end + 1 < bytes.size(); ++end) {
            if (bytes[end] == 0xFF && bytes[end + 1] == 0xD9) return true;
        }
        return false;
    }
    return false;
}

}  // namespace sousuo
