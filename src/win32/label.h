#pragma once
// A label: a child window that draws its caption in its own font and colours. Window thread only.

#include <functional>
#include <string>

#include "win32/windows_api.h"

namespace sousuo::win32 {

struct LabelStyle {
    const wchar_t* fontFace = L"SimSun";
    int fontPixels = 12;
    COLORREF foreground = RGB(0, 0, 0);
    bool ownBackground = false;  // otherwise the button face
    COLORREF background = RGB(0, 0, 0);
    bool border = false;
    bool centred = false;
};

class Label {
public:
    /// Creates the child window; a left press on it calls onPress.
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

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    LabelStyle style_;
    std::function<void()> onPress_;
    std::wstring caption_;
};

}  // namespace sousuo::win32
