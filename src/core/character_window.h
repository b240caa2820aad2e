#pragma once
// Cutting a long UTF-8 text down to what a small label can show, so that a huge caption costs no
// more to lay out than a normal one.

#include <cstddef>
#include <string_view>

namespace sousuo {

enum class KeptPart { start, middle };

/// At most maxCharacters whole characters of the UTF-8 text: its first ones, or those around its
/// middle (for a centred line, whose middle is what shows). The whole text when it is no longer.
/// Bytes that are not UTF-8 stay with the character before them, so any text can be cut.
std::string_view characterWindow(std::string_view utf8, std::size_t maxCharacters, KeptPart part);

}  // namespace sousuo
