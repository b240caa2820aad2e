#pragma once
// How the two labels look, beside the layout of window_layout.h: colours, border, font and the
// caption they start with. The other controls take the toolkit's look.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/controls.h"

namespace sousuo {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

struct LabelStyle {
    Control control;
    Rgb foreground;
    std::optional<Rgb> background;  // none: the window's background shows through
    bool border;                    // a black one-pixel frame
    std::string_view font;          // a font description (UTF-8); empty: the desktop's font
    bool centred;                   // centred on one line; otherwise top-left with word wrap
    std::string_view caption;       // the caption at creation (UTF-8)
    // Above 0: a line break after every so many characters, and the font made smaller where the
    // lines would not fit the box (the desktop's font may be larger than the box was made for).
    int charactersPerLine;
};

/// In the order the labels are created: a later one lies above an earlier one.
inline constexpr std::array<LabelStyle, 2> LabelStyles{{
    // The desktop's font, two characters a line: "按我" over "移动".
    {Control::dragLabel, {0, 0, 0}, std::nullopt, false, "", false, "按我移动", 2},
    {Control::bannerLabel,
     {255, 0, 255},
     Rgb{216, 216, 0},
     true,
     "宋体, SimSun, Noto Sans CJK SC, WenQuanYi Micro Hei, Sans 16px",
     true,
     "",
     0},
}};

}  // namespace sousuo
