#pragma once
// Whether an address is a web address: the only kind a page may take the results view to.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sousuo {

/// True when the address starts with "http:" or "https:" (any case).
inline bool isWebAddress(std::string_view address) {
    const auto startsWith = [address](std::string_view prefix) {
        return address.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), address.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http:") || startsWith("https:");
}

}  // namespace sousuo
