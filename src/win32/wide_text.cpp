#include "win32/wide_text.h"

#include <climits>

#include "win32/windows_api.h"

namespace sousuo::win32 {
namespace {

// The conversion functions count in int; longer input is refused rather than cut.
bool fitsInt(std::size_t length) { return length <= static_cast<std::size_t>(INT_MAX) / 4; }

std::optional<std::wstring> widenWith(std::string_view bytes, unsigned codePage, DWORD flags) {
    if (bytes.empty()) return std::wstring();
    if (!fitsInt(bytes.size())) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (MultiByteToWideChar(codePage, flags, bytes.data(), length, wide.data(), needed) != needed) {
        return std::nullopt;
    }
    return wide;
}

// One character (one or two UTF-16 units) in the code page; nothing when the code page lacks it.
std::optional<std::string> narrowOne(std::wstring_view unit, unsigned codePage) {
    const int length = static_cast<int>(unit.size());
    char buffer[16];
    BOOL usedDefault = FALSE;
    // UTF-8 has every character and takes no default-character flag.
    BOOL* defaultUsed = codePage == Utf8CodePage ? nullptr : &usedDefault;
    const DWORD flags = codePage == Utf8CodePage ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int written = WideCharToMultiByte(codePage, flags, unit.data(), length, buffer,
                                            sizeof buffer, nullptr, defaultUsed);
    if (written <= 0 || usedDefault) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(written));
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Calls the function with each character of the UTF-16 text; a lone surrogate is one character.
template <typename Each>
bool forEachCharacter(std::wstring_view wide, Each each) {
    for (std::size_t at = 0; at < wide.size();) {
        const std::size_t length =
            isHighSurrogate(wide[at]) && at + 1 < wide.size() && isLowSurrogate(wide[at + 1]) ? 2
                                                                                              : 1;
        if (!each(wide.substr(at, length))) return false;
        at += length;
    }
    return true;
}

}  // namespace

unsigned gb18030CodePage() {
    static const unsigned codePage = IsValidCodePage(54936) ? 54936 : TextCodePage;
    return codePage;
}

std::wstring widen(std::string_view bytes, unsigned codePage) {
    // Without MB_ERR_INVALID_CHARS an invalid sequence becomes U+FFFD (or the code page's
    // default character).
    return widenWith(bytes, codePage, 0).value_or(std::wstring());
}

std::optional<std::wstring> widenExactly(std::string_view bytes, unsigned codePage) {
    return widenWith(bytes, codePage, MB_ERR_INVALID_CHARS);
}

std::string narrow(std::wstring_view wide, unsigned codePage) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    forEachCharacter(wide, [&](std::wstring_view character) {
        if (const auto converted = narrowOne(character, codePage)) bytes += *converted;
        return true;
    });
    return bytes;
}

std::optional<std::string> narrowExactly(std::wstring_view wide, unsigned codePage) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    const bool whole = forEachCharacter(wide, [&](std::wstring_view character) {
        const auto converted = narrowOne(character, codePage);
        if (converted) bytes += *converted;
        return converted.has_value();
    });
    if (!whole) return std::nullopt;
    return bytes;
}

}  // namespace sousuo::win32
