#pragma once
// ASCII letter case, for names that match without regard to case (URL schemes, HTTP header
// names, character-set names). Only the 26 letters fold, byte by byte; bytes of 0x80 and above
// never change. Text whose double-byte characters may have a letter as their trail byte needs a
// walk of its own (see placement/ini_file.cpp).

#include <algorithm>
#include <string>
#include <string_view>

namespace sousuo {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string asciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = asciiUpper(c);
    return result;
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace sousuo
