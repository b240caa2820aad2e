/*
 * Turns a banner link into a UTF-8 URI for the desktop, or nothing when desktopMayOpen refuses it.
 */
#include "remote/link_opening.h"

#include <string_view>

#include "core/charset.h"
#include "core/web_address.h"

namespace sousuo {

std::optional<std::string> openableLink(const Text& link) {
    std::string_view trimmed = link;
    // Only the end is trimmed, where the banner file's trailing line break lands.
    while (!trimmed.empty() &&
           std::string_view(" \t\r\n").find(trimmed.back()) != std::string_view::npos) {
        trimmed.remove_suffix(1);
    }
    std::string uri = toUtf8(trimmed);
    if (!desktopMayOpen(uri)) return std::nullopt;
    return uri;
}

}  // namespace sousuo
