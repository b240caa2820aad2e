#pragma once
// The window's DPI and the desktop's fonts at it. Windows 10 gives each window the DPI of its
// monitor; older systems and wine without those calls give the system's one DPI. Window thread.

#include "win32/windows_api.h"

namespace sousuo::win32 {

/// The DPI the layout was drawn for.
inline constexpr UINT LayoutDpi = 96;

/// The window's DPI: its monitor's where the system tells it, otherwise the system's.
UINT dpiOfWindow(HWND window);

/// The desktop's message font (what dialogs and controls write in) at the DPI.
LOGFONTW messageFontAt(UINT dpi);

/// An owned font handle.
class FontHandle {
public:
    FontHandle() = default;
    explicit FontHandle(HFONT font) : font_(font) {}
    ~FontHandle() { reset(); }
    FontHandle(FontHandle&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    FontHandle& operator=(FontHandle&& other) noexcept {
        if (this != &other) {
            reset();
            font_ = other.font_;
            other.font_ = nullptr;
        }
        return *this;
    }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    HFONT get() const { return font_; }
    void reset() {
        if (font_ != nullptr) DeleteObject(font_);
        font_ = nullptr;
    }

private:
    HFONT font_ = nullptr;
};

}  // namespace sousuo::win32
