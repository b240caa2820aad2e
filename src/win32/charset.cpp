// The program's code-page conversions on Windows, through the system's code pages instead of
// iconv: the lossy display conversion and the all-or-nothing conversion of core/charset.h.

#include "core/charset.h"

#include <array>
#include <optional>
#include <string>

#include "core/ascii.h"
#include "win32/wide_text.h"

namespace sousuo {
namespace {

struct CharsetName {
    std::string_view name;  // upper case
    unsigned (*codePage)();
};

// The character sets the program names, with the code page of each.
constexpr std::array<CharsetName, 5> Charsets{{
    {"GB18030", &win32::gb18030CodePage},
    {"GBK", [] { return win32::TextCodePage; }},
    {"CP936", [] { return win32::TextCodePage; }},
    {"UTF-8", [] { return win32::Utf8CodePage; }},
    {"UTF8", [] { return win32::Utf8CodePage; }},
}};

std::optional<unsigned> codePageNamed(std::string_view name) {
    for (const CharsetName& charset : Charsets) {
        if (equalsNoCase(charset.name, name)) return charset.codePage();
    }
    return std::nullopt;
}

}  // namespace

std::string toUtf8(std::string_view text) {
    return win32::narrow(win32::widen(text, win32::TextCodePage), win32::Utf8CodePage);
}

Text fromUtf8(std::string_view utf8) {
    return win32::narrow(win32::widen(utf8, win32::Utf8CodePage), win32::TextCodePage);
}

Bytes convertEncoding(const Bytes& bytes, std::string_view fromCharset, std::string_view toCharset,
                      bool* succeeded) {
    if (succeeded != nullptr) *succeeded = false;
    const auto from = codePageNamed(fromCharset);
    const auto to = codePageNamed(toCharset);
    if (!from || !to || bytes.empty()) return {};
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto wide = win32::widenExactly(input, *from);
    if (!wide) return {};
    const auto output = win32::narrowExactly(*wide, *to);
    if (!output) return {};
    if (succeeded != nullptr) *succeeded = true;
    return bytesOf(*output);
}

}  // namespace sousuo
