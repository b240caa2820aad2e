// The address rules for links, drops and pages, and the banner link that reaches the desktop.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "core/web_address.h"
#include "fuzz_check.h"
#include "remote/link_opening.h"

namespace {

std::array<bool, 4> decisions(std::string_view address) {
    return {sousuo::isWebAddress(address), sousuo::pageMayOpen(address),
            sousuo::dropMayOpen(address), sousuo::desktopMayOpen(address)};
}

bool opensAnything(std::string_view address) {
    const auto d = decisions(address);
    return std::find(d.begin(), d.end(), true) != d.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sousuo;
    const std::string_view address(reinterpret_cast<const char*>(data), size);

    // Each rule is narrower than the one it builds on.
    if (desktopMayOpen(address)) FUZZ_CHECK(isWebAddress(address) && size <= MaxDesktopAddress);
    if (isWebAddress(address)) FUZZ_CHECK(pageMayOpen(address) && dropMayOpen(address));

    if (opensAnything(address)) {
        // Nothing with a space or a control character opens, and only four schemes do.
        FUZZ_CHECK(std::none_of(address.begin(), address.end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
        }));
        FUZZ_CHECK(startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://") ||
                   startsWithNoCase(address, "file://") || startsWithNoCase(address, "about:"));
    }
    if (isWebAddress(address)) {
        // No user-info: the authority holds no "@".
        const std::string_view rest = address.substr(address.find("//") + 2);
        FUZZ_CHECK(rest.substr(0, rest.find_first_of("/?#\\")).find('@') == std::string_view::npos);
    }

    // Letter case never changes a decision.
    std::string lower(address);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return asciiLower(c); });
    FUZZ_CHECK(decisions(lower) == decisions(address));

    // A banner link (GB18030) reaches the desktop only in a form the desktop may open.
    if (const auto uri = openableLink(Text(address))) FUZZ_CHECK(desktopMayOpen(*uri));
    return 0;
}
