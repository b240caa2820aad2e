#pragma once
// Whether an address is a web address (the only kind a page may take the results view to), and
// which redirects a download may follow.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sousuo {

/// True when the address starts with prefix, a lower-case text, in any case.
inline bool startsWithScheme(std::string_view address, std::string_view prefix) {
    return address.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

/// True when the address starts with "http:" or "https:" (any case).
inline bool isWebAddress(std::string_view address) {
    return startsWithScheme(address, "http:") || startsWithScheme(address, "https:");
}

/// Whether a download may follow a redirect from one address to the next: once an https
/// address is reached, every later hop stays https, so that a download is never silently moved
/// off TLS.
inline bool mayFollowRedirect(std::string_view from, std::string_view to) {
    return !startsWithScheme(from, "https:") || startsWithScheme(to, "https:");
}

}  // namespace sousuo
