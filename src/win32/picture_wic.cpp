// Pictures on Windows through the Windows Imaging Component: JPEG, PNG, bitmaps, icons, cursors
// and GIF (every frame of an animation, composited). The header checks of the picture code run
// first: the system's decoders trust sizes and accept files that stop early.

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "pictures/picture_checks.h"
#include "pictures/picture_decoders.h"
#include "win32/com_ptr.h"

namespace sousuo {
namespace {

using win32::ComPtr;

// GIF disposal methods: what becomes of a frame's area before the next frame is drawn.
constexpr unsigned DisposeToBackground = 2;
constexpr unsigned DisposeToPrevious = 3;

struct Decoder {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
};

// The decoder of the bytes, which must outlive it (the stream reads them in place).
std::optional<Decoder> openDecoder(const Bytes& bytes) {
    Decoder d;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory,
                                reinterpret_cast<void**>(d.factory.put()))) ||
        FAILED(d.factory->CreateStream(d.stream.put())) ||
        FAILED(d.stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                              static_cast<DWORD>(bytes.size()))) ||
        FAILED(d.factory->CreateDecoderFromStream(
            d.stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, d.decoder.put()))) {
        return std::nullopt;
    }
    return d;
}

// The frame as straight RGBA, after the budget check.
std::optional<PictureFrame> readFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* source,
                                      std::size_t usedBytes) {
    UINT width = 0;
    UINT height = 0;
    if (FAILED(source->GetSize(&width, &height)) || !fitsPictureBudget(width, height, usedBytes)) {
        return std::nullopt;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        return std::nullopt;
    }
    PictureFrame frame = makeFrame(static_cast<int>(width), static_cast<int>(height));
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(frame.rgba.size()),
                                     frame.rgba.data()))) {
        return std::nullopt;
    }
    return frame;
}

unsigned metadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name) {
    if (reader == nullptr) return 0;
    PROPVARIANT value;
    PropVariantInit(&value);
    unsigned number = 0;
    if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
        if (value.vt == VT_UI1) number = value.bVal;
        if (value.vt == VT_UI2) number = value.uiVal;
        if (value.vt == VT_UI4) number = value.ulVal;
    }
    PropVariantClear(&value);
    return number;
}

ComPtr<IWICMetadataQueryReader> frameMetadata(IWICBitmapFrameDecode* frame) {
    ComPtr<IWICMetadataQueryReader> reader;
    if (FAILED(frame->GetMetadataQueryReader(reader.put()))) return {};
    return reader;
}

// A still picture: the one frame, or for icons and cursors the largest image of the file.
std::optional<Picture> decodeStill(const Bytes& bytes) {
    const auto d = openDecoder(bytes);
    if (!d) return std::nullopt;
    UINT count = 0;
    if (FAILED(d->decoder->GetFrameCount(&count)) || count == 0) return std::nullopt;
    UINT best = 0;
    UINT bestArea = 0;
    for (UINT i = 0; i < count && i < MaxPictureFrames; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0;
        UINT height = 0;
        if (FAILED(d->decoder->GetFrame(i, frame.put())) ||
            FAILED(frame->GetSize(&width, &height))) {
            return std::nullopt;
        }
        if (static_cast<unsigned long long>(width) * height > bestArea) {
            bestArea = static_cast<UINT>(std::min<unsigned long long>(
                static_cast<unsigned long long>(width) * height, 0xFFFFFFFFu));
            best = i;
        }
    }
    ComPtr<IWICBitmapFrameDecode> source;
    if (FAILED(d->decoder->GetFrame(best, source.put()))) return std::nullopt;
    auto frame = readFrame(d->factory.get(), source.get(), 0);
    if (!frame) return std::nullopt;
    Picture picture;
    picture.frames.push_back(std::move(*frame));
    return picture;
}

// Draws the frame's opaque pixels over the canvas at the place given, cut to the canvas.
void drawOver(PictureFrame& canvas, const PictureFrame& frame, int left, int top) {
    for (int y = 0; y < frame.height && top + y < canvas.height; ++y) {
        for (int x = 0; x < frame.width && left + x < canvas.width; ++x) {
            const std::uint8_t* in =
                frame.rgba.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
            if (in[3] == 0) continue;
            std::uint8_t* out = canvas.rgba.data() +
                                (static_cast<std::size_t>(top + y) * canvas.width + (left + x)) * 4;
            std::memcpy(out, in, 4);
        }
    }
}

void clearArea(PictureFrame& canvas, int left, int top, int width, int height) {
    for (int y = top; y < top + height && y < canvas.height; ++y) {
        for (int x = left; x < left + width && x < canvas.width; ++x) {
            std::memset(canvas.rgba.data() + (static_cast<std::size_t>(y) * canvas.width + x) * 4,
                        0, 4);
        }
    }
}

// Every frame of a GIF drawn in turn on the logical screen, each kept with its delay.
std::optional<Picture> decodeGif(const Bytes& bytes) {
    const auto d = openDecoder(bytes);
    if (!d) return std::nullopt;
    UINT count = 0;
    if (FAILED(d->decoder->GetFrameCount(&count)) || count == 0 || count > MaxPictureFrames) {
        return std::nullopt;
    }
    const int screenWidth = bytes[6] | bytes[7] << 8;
    const int screenHeight = bytes[8] | bytes[9] << 8;
    if (!fitsPictureBudget(screenWidth, screenHeight)) return std::nullopt;

    Picture picture;
    std::size_t usedBytes = 0;
    PictureFrame canvas = makeFrame(screenWidth, screenHeight);
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IWICBitmapFrameDecode> source;
        if (FAILED(d->decoder->GetFrame(i, source.put()))) return std::nullopt;
        const auto frame = readFrame(d->factory.get(), source.get(), 0);
        if (!frame) return std::nullopt;
        const auto metadata = frameMetadata(source.get());
        const int left = static_cast<int>(metadataNumber(metadata.get(), L"/imgdesc/Left"));
        const int top = static_cast<int>(metadataNumber(metadata.get(), L"/imgdesc/Top"));
        const int delayMs =
            static_cast<int>(metadataNumber(metadata.get(), L"/grctlext/Delay")) * 10;
        const unsigned disposal = metadataNumber(metadata.get(), L"/grctlext/Disposal");

        if (!fitsPictureBudget(screenWidth, screenHeight, usedBytes)) return std::nullopt;
        const PictureFrame before = disposal == DisposeToPrevious ? canvas : PictureFrame{};
        drawOver(canvas, *frame, left, top);
        PictureFrame shown = canvas;
        shown.delayMs = count > 1 ? delayMs : 0;
        usedBytes += shown.rgba.size();
        picture.frames.push_back(std::move(shown));

        if (disposal == DisposeToBackground)
            clearArea(canvas, left, top, frame->width, frame->height);
        if (disposal == DisposeToPrevious) canvas = before;
    }
    return picture;
}

std::optional<Picture> decodeChecked(const Bytes& bytes, bool headersFit, bool animated) {
    if (!headersFit || bytes.size() > 0xFFFFFFFFu) return std::nullopt;
    const win32::ComScope com;
    return animated ? decodeGif(bytes) : decodeStill(bytes);
}

}  // namespace

std::optional<Picture> decodeJpeg(const Bytes& bytes) {
    return decodeChecked(bytes, jpegSizeFits(bytes) && jpegComplete(bytes), false);
}

std::optional<Picture> decodePng(const Bytes& bytes) {
    return decodeChecked(bytes, pngSizeFits(bytes), false);
}

std::optional<Picture> decodeWithPixbuf(const Bytes& bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::bitmap:
            return decodeChecked(bytes, bitmapHeadersFit(bytes) && bitmapPixelsPresent(bytes),
                                 false);
        case PictureFormat::icon:
            return decodeChecked(bytes, iconDirectoryFits(bytes), false);
        case PictureFormat::cursor: {
            // A cursor file is an icon file with hot spots where the icon has plane and depth
            // counts, which the images' own headers give again; the icon decoder reads it once
            // its type word says icon.
            if (!iconDirectoryFits(bytes)) return std::nullopt;
            Bytes asIcon = bytes;
            asIcon[2] = 1;
            return decodeChecked(asIcon, true, false);
        }
        case PictureFormat::gif:
            return decodeChecked(bytes, gifFramesFit(bytes) && gifComplete(bytes), true);
        default:
            return std::nullopt;
    }
}

}  // namespace sousuo
