#pragma once
// Text between the program's code pages and the UTF-16 of the Windows API.

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace sousuo::win32 {

/// The code page of Text: the ANSI code page of simplified Chinese (GBK).
inline constexpr unsigned TextCodePage = 936;
inline constexpr unsigned Utf8CodePage = 65001;

/// GB18030 (54936) where the system has its tables, otherwise GBK (936). Any thread.
unsigned gb18030CodePage();

/// Bytes of the code page as UTF-16; a byte sequence that does not convert becomes U+FFFD.
std::wstring widen(std::string_view bytes, unsigned codePage);
/// UTF-16 as bytes of the code page; a character the code page lacks is dropped.
std::string narrow(std::wstring_view wide, unsigned codePage);

/// All-or-nothing forms: nothing when one sequence is invalid or one character cannot be
/// represented. The empty input converts to the empty output.
std::optional<std::wstring> widenExactly(std::string_view bytes, unsigned codePage);
std::optional<std::string> narrowExactly(std::wstring_view wide, unsigned codePage);

/// Text to and from the window's UTF-16 (lossy, as above).
inline std::wstring wideOf(const Text& text) { return widen(text, TextCodePage); }
inline Text textOf(std::wstring_view wide) { return narrow(wide, TextCodePage); }

/// File names: the program keeps them in the system's ANSI code page, as the C runtime's file
/// functions (and so the logic's) take narrow names.
inline constexpr unsigned PathCodePage = 0;  // CP_ACP
inline std::wstring widePath(std::string_view path) { return widen(path, PathCodePage); }
inline std::string narrowPath(std::wstring_view wide) { return narrow(wide, PathCodePage); }

}  // namespace sousuo::win32
