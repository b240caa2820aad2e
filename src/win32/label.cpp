#include "win32/label.h"

#include "win32/window_class.h"

namespace sousuo::win32 {
namespace {

constexpr const wchar_t* ClassName = L"SousuoLabel";

}  // namespace

Label::Label(HWND parent, int left, int top, int width, int height, const LabelStyle& style,
             std::function<void()> onPress)
    : style_(style), onPress_(std::move(onPress)) {
    registerWindowClass(ClassName);
    font_ = CreateFontW(-style.fontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, style.fontFace);
    window_ = CreateWindowExW(
        0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (style.border ? WS_BORDER : 0),
        left, top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
}

Label::~Label() {
    if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (font_ != nullptr) DeleteObject(font_);
}

void Label::setCaption(std::wstring caption) {
    caption_ = std::move(caption);
    SetWindowTextW(window_, caption_.c_str());  // for assistive tools and window inspectors
    InvalidateRect(window_, nullptr, TRUE);
}

void Label::paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    HBRUSH brush = style_.ownBackground ? CreateSolidBrush(style_.background) : nullptr;
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    if (brush != nullptr) DeleteObject(brush);
    HGDIOBJ previous =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style_.foreground);
    const UINT format = DT_NOPREFIX | (style_.centred ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                                      : DT_LEFT | DT_TOP | DT_WORDBREAK);
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &client, format);
    SelectObject(dc, previous);
}

LRESULT CALLBACK Label::procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    auto* label = reinterpret_cast<Label*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (label == nullptr) return DefWindowProcW(window, message, first, second);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            label->paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (label->onPress_) label->onPress_();
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
    }
}

}  // namespace sousuo::win32
