// The labels' fonts as the window draws them.

#include "win32/label.h"

#include <gtest/gtest.h>

namespace sousuo::win32 {
namespace {

// What fontOf learned from one label: whether the label's window answered WM_GETFONT with a font
// whose LOGFONTW could be read, and that LOGFONTW when it could.
struct LabelFont {
    bool own = false;  // false: the desktop's GUI font
    LOGFONTW font{};
};

// Makes a hidden STATIC popup as a throwaway parent, builds a Label in the given style on it,
// reads back the label's font, then destroys the parent; the inner block ends the Label before its
// parent window is destroyed.
LabelFont fontOf(const LabelStyle& style) {
    const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 455, 33, nullptr,
                                        nullptr, nullptr, nullptr);
    LabelFont answer;
    {
        const Label label(parent, 0, 0, 200, 20, style, nullptr);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(label.handle(), WM_GETFONT, 0, 0));
        // own is true only when the font handle is non-null and GetObjectW fills the LOGFONTW; a
        // null WM_GETFONT answer means the control draws with the system's font.
        answer.own = font != nullptr && GetObjectW(font, sizeof answer.font, &answer.font) != 0;
    }
    DestroyWindow(parent);
    return answer;
}

TEST(LabelFonts, BannerIsSixteenPixelsNormalInProofQualityDragUsesTheDesktopFont) {
    const LabelFont banner = fontOf(LabelStyles[1]);
    ASSERT_TRUE(banner.own);
    // A negative lfHeight asks for a character height, not a cell height, of 16 pixels.
    EXPECT_EQ(banner.font.lfHeight, -16);
    EXPECT_EQ(banner.font.lfWeight, FW_NORMAL);
    EXPECT_FALSE(banner.font.lfItalic || banner.font.lfUnderline || banner.font.lfStrikeOut);
    EXPECT_EQ(banner.font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(banner.font.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(banner.font.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(banner.font.lfQuality, PROOF_QUALITY);
    // Only the low two bits hold the pitch; the family bits above them are masked off, so any
    // family passes.
    EXPECT_EQ(banner.font.lfPitchAndFamily & 3, DEFAULT_PITCH);

    EXPECT_FALSE(fontOf(LabelStyles[0]).own);
}

}  // namespace
}  // namespace sousuo::win32
