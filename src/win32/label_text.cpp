/*
 * Parses a UTF-8 font description into a list of families and a pixel size. The text is split at
 * commas and each piece is trimmed, and only the last piece may end in a "<number>px" word, which
 * becomes the size.
 */
#include "win32/label_text.h"

#include <charconv>

#include "win32/wide_text.h"

namespace sousuo::win32 {
namespace {

std::wstring_view trimmed(std::wstring_view text) {
    const auto first = text.find_first_not_of(L" \t");
    // Text made only of spaces and tabs trims to empty.
    if (first == std::wstring_view::npos) return {};
    const auto last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// The pixels of a trailing "<number>px" word, taken off the text; 0 when there is none.
int takePixels(std::wstring& family) {
    const auto space = family.find_last_of(L" \t");
    const std::wstring_view last =
        std::wstring_view(family).substr(space == std::wstring::npos ? 0 : space + 1);
    // A bare "px" or a word without a digit is not a size. For example, "Sans 16px" gives 16 and
    // leaves "Sans".
    if (last.size() < 3 || last.substr(last.size() - 2) != L"px") return 0;
    std::string digits;
    for (const wchar_t c : last.substr(0, last.size() - 2)) {
        if (c < L'0' || c > L'9') return 0;
        digits += static_cast<char>(c);
    }
    int pixels = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pixels);
    // An out-of-range number yields 0 and leaves the family untouched.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    family = std::wstring(
        trimmed(std::wstring_view(family).substr(0, space == std::wstring::npos ? 0 : space)));
    return pixels;
}

}  // namespace

FontDescription parseFontDescription(std::string_view utf8) {
    FontDescription description;
    const std::wstring text = widen(utf8, Utf8CodePage);
    std::size_t start = 0;
    // With "<=", a trailing comma or empty text still yields a final empty piece. That piece is
    // parsed for a size but dropped as a family.
    while (start <= text.size()) {
        const auto comma = text.find(L',', start);
        const auto end = comma == std::wstring::npos ? text.size() : comma;
        std::wstring family(trimmed(std::wstring_view(text).substr(start, end - start)));
        if (comma == std::wstring::npos) description.pixels = takePixels(family);
        if (!family.empty()) description.families.push_back(std::move(family));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return description;
}

}  // namespace sousuo::win32
