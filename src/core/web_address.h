#pragma once
// The rules for addresses that come from outside the program: which a page may take the results
// view to, which a drop on the view opens, which reach the desktop's browser, and which redirects
// a download may follow. Each rule is stated here once and both platforms call it.
//
// The rules read bytes, not characters: the scheme and the host's delimiters are ASCII, and any
// byte of 0x80 or above (an IDN host in UTF-8, a GB18030 address) passes as it is. A scheme
// matches in any case.

#include <cstddef>
#include <string_view>

#include "core/ascii.h"

namespace sousuo {

/// The longest address handed to the desktop's browser, in bytes: a link the program did not
/// write itself, started in another program, so its length is bounded like the banner line it
/// comes from (a few hundred bytes in practice) rather than by what a URI may hold.
inline constexpr std::size_t MaxDesktopAddress = 2048;

/// A web address: "http://" or "https://" in any case, then an authority (up to the first "/",
/// "?", "#" or "\") with a host (a name or a bracketed IPv6 literal, an optional port) and no
/// user-info, and no space or control character anywhere. User-info is refused because
/// "www.example.com@evil.example" shows one host and opens another; a missing "//" because
/// engines read "http:x" against the page they are on.
bool isWebAddress(std::string_view address);

/// What a page may take the results view or one of its frames to: a web address, or the empty
/// frames pages make (about:blank and about:srcdoc, with a fragment or not). Never a local file,
/// a data: or script address, another about: page or a scheme of some other handler.
bool pageMayOpen(std::string_view address);

/// What a drop on the results view from another program opens: a web address, or a "file://"
/// address (the user chose that file). Script addresses and plain words open nothing, so that
/// dropped text never runs in the page on show.
bool dropMayOpen(std::string_view address);

/// The address a dropped text carries: its first line, without the spaces and tabs around it.
std::string_view droppedTextAddress(std::string_view text);

/// What may reach the desktop's browser (a banner link, the forced update's page): a web address
/// of at most MaxDesktopAddress bytes whose host has no percent escapes, whose decoding the
/// desktop's handlers do not agree on (a "%40" in a host may become the user-info separator).
bool desktopMayOpen(std::string_view address);

/// Whether a download may follow a redirect from one address to the next: once an https
/// address is reached, every later hop stays https, so that a download is never silently moved
/// off TLS. Inline: the download module, which links none of the logic, follows it too.
inline bool mayFollowRedirect(std::string_view from, std::string_view to) {
    return !startsWithNoCase(from, "https:") || startsWithNoCase(to, "https:");
}

}  // namespace sousuo
