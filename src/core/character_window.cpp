#include "core/character_window.h"

#include "core/utf8.h"

namespace sousuo {
namespace {

// The byte offset at which the character of that index starts; the text's size past the end.
std::size_t offsetOfCharacter(std::string_view utf8, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (isUtf8Continuation(utf8[at]) && at > 0) continue;
        if (seen++ == index) return at;
    }
    return utf8.size();
}

}  // namespace

std::string_view characterWindow(std::string_view utf8, std::size_t maxCharacters, KeptPart part) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (!isUtf8Continuation(utf8[at]) || at == 0) ++count;
    }
    if (count <= maxCharacters) return utf8;
    const std::size_t first = part == KeptPart::middle ? (count - maxCharacters) / 2 : 0;
    const std::size_t begin = offsetOfCharacter(utf8, first);
    const std::size_t end = offsetOfCharacter(utf8, first + maxCharacters);
    return utf8.substr(begin, end - begin);
}

}  // namespace sousuo
