#pragma once
// A label's caption broken into lines of so many characters, for both toolkits: UTF-8 for GTK,
// UTF-16 for Windows. A character that takes several code units counts once and is never split.

#include <string>
#include <string_view>

#include "core/utf8.h"

namespace sousuo {

/// True for a code unit that continues a character (a UTF-8 continuation byte, the low half of
/// a UTF-16 surrogate pair).
inline bool continuesCharacter(char unit) { return isUtf8Continuation(unit); }
inline bool continuesCharacter(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// The caption with lineBreak after every `count` characters; unchanged when count is not above 0.
template <typename Char>
std::basic_string<Char> brokenEvery(std::basic_string_view<Char> caption, int count,
                                    std::basic_string_view<Char> lineBreak) {
    if (count <= 0) return std::basic_string<Char>(caption);
    std::basic_string<Char> result;
    int inLine = 0;
    for (const Char unit : caption) {
        if (!continuesCharacter(unit)) {
            if (inLine == count) {
                result += lineBreak;
                inLine = 0;
            }
            ++inLine;
        }
        result += unit;
    }
    return result;
}

}  // namespace sousuo
