#pragma once
// A label: a child window that draws its caption in the look the shared label styles give it
// (core/window_style.h): colours, border, font (the desktop's GUI font when the style names
// none), centred on one line or broken after every so many characters. Window thread only.

#include <functional>
#include <string>

#include "core/window_style.h"
#include "win32/gdi_object.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class Label {
public:
    /// Creates the child window with the style's caption; a left press on it calls onPress.
    Label(HWND parent, int left, int top, int width, int height, const LabelStyle& style,
          std::function<void()> onPress);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    HWND handle() const { return window_; }
    void setCaption(std::wstring caption);
    const std::wstring& caption() const { return caption_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM first, LPARAM second);
    void paint(HDC dc);
    /// The font the broken lines are drawn in: the style's, made smaller a pixel at a time until
    /// the lines fit the box (the desktop's font may be larger than the box was made for).
    HFONT fittedFont(HDC dc, const std::wstring& lines);

    HWND window_ = nullptr;
    FontObject font_;    // none: the desktop's GUI font
    FontObject fitted_;  // the font that fits fittedFor_
    std::wstring fittedFor_;
    LabelStyle style_;
    std::function<void()> onPress_;
    std::wstring caption_;
};

}  // namespace sousuo::win32
