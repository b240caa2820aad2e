#pragma once
// Which banner links may be handed to the desktop's default handler.

#include <optional>
#include <string>

#include "core/text.h"

namespace sousuo {

/// The link as a UTF-8 URI, its trailing CR, LF, tabs and spaces trimmed, when the desktop's
/// browser may open it (desktopMayOpen, core/web_address.h). Nothing for any other link, the
/// empty one included.
std::optional<std::string> openableLink(const Text& link);

}  // namespace sousuo
