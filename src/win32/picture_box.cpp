/*
 * Runs the picture box child window. setPicture turns each decoded frame from straight RGBA into
 * premultiplied BGRA once, keeps the frames and starts a one-shot timer when there are two or
 * more. The window procedure finds the box through the pointer in the window's user data: it
 * paints, moves to the next frame on each tick and sets the timer again, and calls onPress on a
 * click or a first Space or Enter. paint fills the button face, places the frame by display mode
 * and scale, then blends it directly or through a flat bitmap stretched with halftone.
 */
#include "win32/picture_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/window_access.h"
#include "pictures/picture_layout.h"
#include "win32/gdi_object.h"
#include "win32/window_class.h"

namespace sousuo::win32 {
namespace {

constexpr UINT_PTR FrameTimer = 1;
constexpr const wchar_t* ClassName = L"SousuoPictureBox";

// The blend takes premultiplied blue, green, red, alpha; the decoders give straight RGBA.
void toPremultipliedBgra(PictureFrame& frame) {
    // The i + 3 test skips a trailing partial pixel. Example: alpha 128 and red 200 give 200 * 128
    // / 255 = 100. Red and blue swap places, and alpha stays in the fourth byte.
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        std::uint8_t* p = frame.rgba.data() + i;
        const unsigned a = p[3];
        const std::uint8_t r = static_cast<std::uint8_t>(p[0] * a / 255);
        const std::uint8_t g = static_cast<std::uint8_t>(p[1] * a / 255);
        const std::uint8_t b = static_cast<std::uint8_t>(p[2] * a / 255);
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

}  // namespace

PictureBox::PictureBox(HWND parent, int left, int top, int width, int height,
                       std::function<void()> onPress)
    : onPress_(std::move(onPress)) {
    registerWindowClass(ClassName);
    window_ = CreateWindowExW(0, ClassName, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, left, top,
                              width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // If creation fails, window_ stays null and no pointer or procedure is attached.
    if (window_ == nullptr) return;
    // The pointer is stored before the procedure is swapped, so procedure finds the box from its
    // first message.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
}

PictureBox::~PictureBox() {
    if (window_ != nullptr && IsWindow(window_)) {
        KillTimer(window_, FrameTimer);
        // With the pointer cleared, any later message goes to DefWindowProcW instead of reaching a
        // destroyed box.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

void PictureBox::setPicture(Picture picture) {
    // The timer stops before the frames are replaced, so a tick cannot advance through the old
    // list.
    KillTimer(window_, FrameTimer);
    frames_ = std::move(picture.frames);
    current_ = 0;
    for (PictureFrame& frame : frames_) toPremultipliedBgra(frame);
    scheduleNextFrame();
    InvalidateRect(window_, nullptr, TRUE);
}

void PictureBox::setDisplayMode(int mode) {
    mode = clampDisplayMode(mode);
    if (mode == mode_) return;
    mode_ = mode;
    InvalidateRect(window_, nullptr, TRUE);
}

void PictureBox::setScale(double scale) {
    scale_ = scale;
    InvalidateRect(window_, nullptr, TRUE);
}

void PictureBox::scheduleNextFrame() {
    // Empty and single-frame pictures never start the timer.
    if (frames_.size() < 2) return;
    SetTimer(window_, FrameTimer, static_cast<UINT>(shownFrameDelay(frames_[current_].delayMs)),
             nullptr);
}

void PictureBox::paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The keyboard focus shows as the system's focus frame over the picture.
    struct FocusFrame {
        HDC dc;
        RECT area;
        bool shown;
        // The destructor runs on every return below, so the focus frame is drawn last, over the
        // picture, even when nothing else is drawn.
        ~FocusFrame() {
            if (shown) DrawFocusRect(dc, &area);
        }
    } focusFrame{dc, client, GetFocus() == window_};
    if (frames_.empty()) return;
    const PictureFrame& frame = frames_[current_];
    // Only the natural size is scaled: a 100 x 50 frame at scale 1.5 is laid out as 150 x 75.
    const Rect target = layoutPicture(mode_, static_cast<int>(std::lround(frame.width * scale_)),
                                      static_cast<int>(std::lround(frame.height * scale_)),
                                      client.right, client.bottom);
    if (target.width <= 0 || target.height <= 0) return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame.width;
    info.bmiHeader.biHeight = -frame.height;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const BitmapObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return;
    // A 32-bit DIB row is exactly width * 4 bytes, so the pixels copy as one block.
    std::copy(frame.rgba.begin(), frame.rgba.end(), static_cast<std::uint8_t*>(bits));
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // At the frame's own size the blend needs no stretching.
    if (target.width == frame.width && target.height == frame.height) {
        AlphaBlend(dc, target.left, target.top, frame.width, frame.height, source, 0, 0,
                   frame.width, frame.height, blend);
    } else {
        // The blend stretches by dropping and doubling pixels. The picture is laid over the button
        // face at its own size first, then stretched with the halftone filter, which averages.
        HBITMAP flat = CreateCompatibleBitmap(dc, frame.width, frame.height);
        HDC flatDc = CreateCompatibleDC(dc);
        HGDIOBJ flatPrevious = SelectObject(flatDc, flat);
        RECT whole{0, 0, frame.width, frame.height};
        FillRect(flatDc, &whole, GetSysColorBrush(COLOR_BTNFACE));
        AlphaBlend(flatDc, 0, 0, frame.width, frame.height, source, 0, 0, frame.width, frame.height,
                   blend);
        const int mode = SetStretchBltMode(dc, HALFTONE);
        POINT origin{};
        // The origin saved here is put back after the stretch.
        SetBrushOrgEx(dc, 0, 0, &origin);  // the halftone mode moves the brush origin
        StretchBlt(dc, target.left, target.top, target.width, target.height, flatDc, 0, 0,
                   frame.width, frame.height, SRCCOPY);
        SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
        SetStretchBltMode(dc, mode);
        SelectObject(flatDc, flatPrevious);
        DeleteDC(flatDc);
        DeleteObject(flat);
    }
    SelectObject(source, previous);
    DeleteDC(source);
}

LRESULT CALLBACK PictureBox::procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    auto* box = reinterpret_cast<PictureBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (box == nullptr) return DefWindowProcW(window, message, first, second);
    switch (message) {
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, so it is not cleared before WM_PAINT.
            return 1;  // painted whole in WM_PAINT
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            box->paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_TIMER:
            // The size check guards against a tick that was already queued before setPicture left
            // fewer than two frames.
            if (first == FrameTimer && box->frames_.size() > 1) {
                KillTimer(window, FrameTimer);
                // The index wraps round: with 3 frames, 2 goes to 0.
                box->current_ = (box->current_ + 1) % box->frames_.size();
                InvalidateRect(window, nullptr, FALSE);
                box->scheduleNextFrame();
            }
            return 0;
        case WM_LBUTTONDOWN:
            if (box->onPress_) box->onPress_();
            return 0;
        case WM_KEYDOWN:
            // Space and Enter press the button, as a click does; a held key presses it once.
            if ((first == VK_SPACE || first == VK_RETURN) && (second & (1 << 30)) == 0) {
                if (box->onPress_) box->onPress_();
                return 0;
            }
            return DefWindowProcW(window, message, first, second);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A repaint draws or removes the focus frame; FALSE suffices because paint fills the
            // whole client area itself.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
    }
}

}  // namespace sousuo::win32
