/*
 * Decides which addresses from outside the program each caller may open. Most rules rest on
 * webHost, which accepts only an http or https scheme in any case, no space or control byte
 * anywhere and an authority without user-info, and returns the host part. pageMayOpen and
 * dropMayOpen each add one more kind of address on top of it, and desktopMayOpen narrows it.
 * droppedTextAddress only trims a dropped text to its first line.
 */
#include "core/web_address.h"

#include <algorithm>
#include <array>
#include <optional>

namespace sousuo {
namespace {

bool isSpaceOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space and the C0 controls are at or below 0x20, and 0x7F is DEL; bytes of 0x80 and above
    // pass.
    return byte <= 0x20 || byte == 0x7F;
}

bool hasSpaceOrControl(std::string_view address) {
    return std::any_of(address.begin(), address.end(), isSpaceOrControl);
}

// The host of a web address (the text between "//" and the end of the authority), or nothing
// when the address is not one.
std::optional<std::string_view> webHost(std::string_view address) {
    static constexpr std::array<std::string_view, 2> Schemes{"http://", "https://"};
    const auto scheme = std::find_if(Schemes.begin(), Schemes.end(), [&](std::string_view s) {
        return startsWithNoCase(address, s);
    });
    if (scheme == Schemes.end() || hasSpaceOrControl(address)) return std::nullopt;
    // Browsers read "\" as "/", so it ends the authority as well.
    const std::string_view rest = address.substr(scheme->size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        return authority.substr(0, close + 1);
    }
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) return std::nullopt;
    return host;
}

// about:blank or about:srcdoc, with a fragment or not: the frames a page makes of nothing.
bool isEmptyFrame(std::string_view address) {
    // The fragment is cut first, so "about:blank#top" matches as well.
    const std::string_view page = address.substr(0, address.find('#'));
    return equalsNoCase(page, "about:blank") || equalsNoCase(page, "about:srcdoc");
}

}  // namespace

bool isWebAddress(std::string_view address) { return webHost(address).has_value(); }

bool pageMayOpen(std::string_view address) {
    return isWebAddress(address) || isEmptyFrame(address);
}

bool dropMayOpen(std::string_view address) {
    // A file address is checked only for its scheme and for space or control bytes; its authority
    // is not parsed.
    return isWebAddress(address) ||
           (startsWithNoCase(address, "file://") && !hasSpaceOrControl(address));
}

std::string_view droppedTextAddress(std::string_view text) {
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool desktopMayOpen(std::string_view address) {
    const auto host = webHost(address);
    // The length limit counts the whole address in bytes, but only the host is searched for '%'.
    return host && address.size() <= MaxDesktopAddress && host->find('%') == std::string_view::npos;
}

}  // namespace sousuo
