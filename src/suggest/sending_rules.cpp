#include "suggest/sending_rules.h"

#include <algorithm>
#include <array>

namespace sousuo::suggest {
namespace {

// ASCII blanks only; vertical tab and Unicode spaces are not spaces here.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(char c) { return isLower(c) || isUpper(c); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Counts code points by skipping UTF-8 continuation bytes.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithLowered(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
}

// "scheme:" followed by "//", or one of the schemes that go without.
bool hasScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    // A leading colon is no scheme.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = text.substr(0, colon);
    // Example: "note: buy milk" has a valid scheme "note", but is followed by " buy" rather than
    // "//", and "note" is not in Bare, so it is no address.
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return isLetter(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
        })) {
        return false;
    }
    if (text.substr(colon + 1).starts_with("//")) return true;
    constexpr std::array<std::string_view, 6> Bare{"mailto", "javascript", "data",
                                                   "about",  "file",       "magnet"};
    return std::any_of(Bare.begin(), Bare.end(), [&scheme](std::string_view b) {
        // Equal length plus a lowered prefix match makes a case-insensitive equality test, so
        // "MAILTO:x" matches.
        return scheme.size() == b.size() && startsWithLowered(scheme, b);
    });
}

// A host (labels of letters, digits and hyphens joined by dots, the last one of two letters or
// more, or four numbers), optionally followed by ":port" and a path. No spaces.
bool isHostLike(std::string_view text) {
    const std::size_t end = text.find_first_of(":/?#");
    const std::string_view host = text.substr(0, end);
    // A dot is required, so a bare word such as "localhost" is left to sendVerdict's own test.
    if (host.empty() || host.find('.') == std::string_view::npos) return false;
    std::size_t labels = 0;
    bool allNumeric = true;
    std::string_view last;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        // For the last label dot is npos, and substr then takes the rest of the host.
        const std::string_view label = host.substr(start, dot - start);
        // Bytes from 0x80 up pass, so labels holding non-ASCII letters still count.
        if (label.empty() || !std::all_of(label.begin(), label.end(), [](char c) {
                return isLetter(c) || isDigit(c) || c == '-' ||
                       static_cast<unsigned char>(c) >= 0x80;
            })) {
            return false;
        }
        allNumeric = allNumeric && std::all_of(label.begin(), label.end(), isDigit);
        last = label;
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (allNumeric) return labels == 4;
    // Example: "example.com" ends in letters and passes; "v1.2a" ends in "2a" and does not.
    return last.size() >= 2 && std::all_of(last.begin(), last.end(), isLetter);
}

bool isPathLike(std::string_view text) {
    constexpr std::array<std::string_view, 5> Starts{"/", "~/", "./", "../", "\\"};
    if (std::any_of(Starts.begin(), Starts.end(),
                    [&text](std::string_view s) { return text.starts_with(s); })) {
        return true;
    }
    // Drive paths such as "C:\x" or "c:/x".
    return text.size() >= 3 && isLetter(text[0]) && text[1] == ':' &&
           (text[2] == '\\' || text[2] == '/');
}

bool isEmailLike(std::string_view text) {
    const std::size_t at = text.find('@');
    // The host part starts after the first '@'; a leading '@' is no e-mail.
    return at != std::string_view::npos && at > 0 && isHostLike(text.substr(at + 1));
}

bool isPasswordLike(std::string_view text) {
    // The length is in bytes, not characters.
    if (text.size() < PasswordLikeLength) return false;
    const auto has = [&text](bool (*kind)(char)) {
        return std::any_of(text.begin(), text.end(), kind);
    };
    return has(isLower) && has(isUpper) && has(isDigit);
}

}  // namespace

SendVerdict sendVerdict(std::string_view utf8Query) {
    const std::string_view text = trimmed(utf8Query);
    if (text.empty()) return SendVerdict::empty;
    if (characterCount(text) > MaxSentCharacters) return SendVerdict::tooLong;
    // Paths are tested first, so "/ foo" is a path even though it contains a space.
    if (isPathLike(text)) return SendVerdict::pathLike;
    if (hasScheme(text) || startsWithLowered(text, "www.")) return SendVerdict::addressLike;
    if (std::any_of(text.begin(), text.end(), isSpace)) return SendVerdict::send;
    if (isEmailLike(text)) return SendVerdict::emailLike;
    // Matches "localhost", "localhost:8080" and "localhost/x" but not "localhostx"; text[9] is
    // read only when the size passes 9.
    const bool local = startsWithLowered(text, "localhost") &&
                       (text.size() == 9 || text[9] == ':' || text[9] == '/');
    if (isHostLike(text) || local) return SendVerdict::addressLike;
    if (isPasswordLike(text)) return SendVerdict::passwordLike;
    return SendVerdict::send;
}

}  // namespace sousuo::suggest
