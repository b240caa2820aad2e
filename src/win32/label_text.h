#pragma once
// The shared label styles (core/window_style.h) in the terms of the Windows API: the font that a
// style's description names.

#include <string>
#include <string_view>
#include <vector>

namespace sousuo::win32 {

/// A font description: the families to try, in order, and the size in pixels (0: none given).
struct FontDescription {
    std::vector<std::wstring> families;
    int pixels = 0;
};

/// Reads a description such as "宋体, SimSun, Sans 16px" (UTF-8): families separated by commas,
/// the size ending the last one. Empty families for an empty description (the desktop's font).
FontDescription parseFontDescription(std::string_view utf8);

}  // namespace sousuo::win32
