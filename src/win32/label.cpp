/*
 * Draws a caption in a child window of its own class, in the colours, border and font that a
 * LabelStyle gives. The constructor makes the window, stores the label in its user data and then
 * swaps in procedure, which routes painting, font queries and left presses to the label. paint
 * fills the background, breaks the caption into lines when the style asks, and draws it. For
 * broken text it uses fittedFont, which shrinks the style's font until the lines fit and caches
 * the result for the same text. The destructor clears the user data so that later messages skip
 * the label.
 */
#include "win32/label.h"

#include <utility>

#include "core/caption_lines.h"
#include "win32/label_text.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

namespace sousuo::win32 {
namespace {

constexpr const wchar_t* ClassName = L"SousuoLabel";
// Smaller than this a caption cannot be read: it is clipped instead.
constexpr int SmallestFontPixels = 6;

COLORREF colourOf(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

bool fontInstalled(const std::wstring& family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The face name must fit with its terminating null; a longer name counts as not installed. The
    // zeroed LOGFONTW supplies the terminator after the copy.
    if (family.size() >= LF_FACESIZE) return false;
    family.copy(wanted.lfFaceName, family.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
            *reinterpret_cast<bool*>(data) = true;
            // Returning 0 stops the enumeration at the first match, so the flag is set at most
            // once per call.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The style's font: the first family of its description that the system has (the first one
// when it has none of them, for the system to stand in), at the size it names, normal weight,
// in proof quality (the glyphs' look before their exact size). Null for an empty description:
// the desktop's GUI font.
HFONT createStyleFont(std::string_view description) {
    const FontDescription font = parseFontDescription(description);
    if (font.families.empty()) return nullptr;
    std::wstring family = font.families.front();
    for (const std::wstring& candidate : font.families) {
        if (fontInstalled(candidate)) {
            family = candidate;
            break;
        }
    }
    // A negative height asks for the character height in pixels. For example, "SimSun 16px" gives
    // -16, and a description without a size gives -12.
    return CreateFontW(-(font.pixels > 0 ? font.pixels : 12), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

}  // namespace

Label::Label(HWND parent, int left, int top, int width, int height, const LabelStyle& style,
             std::function<void()> onPress)
    : style_(style), onPress_(std::move(onPress)) {
    registerWindowClass(ClassName);
    // A null handle leaves font_ empty, so painting falls back to the stock GUI font.
    font_.reset(createStyleFont(style.font));
    window_ = CreateWindowExW(
        0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (style.border ? WS_BORDER : 0),
        left, top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    // User data is set before the procedure is swapped in, so procedure finds the label from the
    // first message it receives.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    if (!style.caption.empty()) setCaption(widen(style.caption, Utf8CodePage));
}

Label::~Label() {
    // The window may outlive the label because it is destroyed with its parent. Clearing the
    // pointer sends any later messages straight to DefWindowProcW instead of to freed memory.
    if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void Label::setCaption(std::wstring caption) {
    caption_ = std::move(caption);
    SetWindowTextW(window_, caption_.c_str());  // for assistive tools and window inspectors
    InvalidateRect(window_, nullptr, TRUE);
}

HFONT Label::fittedFont(HDC dc, const std::wstring& lines) {
    HFONT base = font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The cache is keyed only by the text, so the same lines reuse the kept font without measuring
    // again.
    if (fitted_ && lines == fittedFor_) return fitted_.get();
    fitted_.reset();
    fittedFor_ = lines;
    RECT client{};
    GetClientRect(window_, &client);
    LOGFONTW font{};
    // If the base font cannot be described, the text is drawn in it unshrunk.
    if (GetObjectW(base, sizeof font, &font) == 0) return base;
    TEXTMETRICW metrics{};
    HGDIOBJ previous = SelectObject(dc, base);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    // From the base font's pixel height down, until the lines fit or the font is too small.
    for (int pixels = metrics.tmHeight;; --pixels) {
        font.lfHeight = -pixels;
        font.lfWidth = 0;
        FontObject candidate(CreateFontIndirectW(&font));
        if (!candidate) return base;
        previous = SelectObject(dc, candidate.get());
        RECT needed{0, 0, client.right, 0};
        DrawTextW(dc, lines.c_str(), static_cast<int>(lines.size()), &needed,
                  DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_TOP);
        SelectObject(dc, previous);
        const bool fits = needed.right <= client.right && needed.bottom <= client.bottom;
        // At SmallestFontPixels the candidate is kept even if it overflows, and DrawTextW then
        // clips it.
        if (fits || pixels <= SmallestFontPixels) {
            fitted_ = std::move(candidate);
            return fitted_.get();
        }
    }
}

void Label::paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    const BrushObject brush(style_.background ? CreateSolidBrush(colourOf(*style_.background))
                                              : nullptr);
    // The style's brush is deleted when paint returns. The system colour brush is shared and is
    // never deleted.
    FillRect(dc, &client, brush ? brush.get() : GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colourOf(style_.foreground));
    const bool broken = style_.charactersPerLine > 0;
    const std::wstring text = brokenEvery<wchar_t>(caption_, style_.charactersPerLine, L"\r\n");
    HFONT font = broken ? fittedFont(dc, text) : font_.get();
    // The previous font is put back before returning, so the device context goes back to EndPaint
    // as BeginPaint gave it.
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    const UINT format = DT_NOPREFIX | (style_.centred ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                                      : DT_LEFT | DT_TOP | DT_WORDBREAK);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    SelectObject(dc, previous);
}

LRESULT CALLBACK Label::procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    auto* label = reinterpret_cast<Label*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (label == nullptr) return DefWindowProcW(window, message, first, second);
    switch (message) {
        case WM_ERASEBKGND:
            // Nothing is erased here because paint fills the whole client area, which avoids a
            // flash of background before the text.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            label->paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_GETFONT:
            // As a standard control answers: the font it draws in, null for the system's.
            return reinterpret_cast<LRESULT>(label->font_.get());
        case WM_LBUTTONDOWN:
            if (label->onPress_) label->onPress_();
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
    }
}

}  // namespace sousuo::win32
