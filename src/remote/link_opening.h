#pragma once
// Which banner links may be handed to the desktop's default handler.

#include <cstddef>
#include <optional>
#include <string>

#include "core/text.h"

namespace sousuo {

/// The longest link handed to the desktop, in bytes of its UTF-8 URI.
inline constexpr std::size_t MaxOpenableLinkSize = 2048;

/// The link as a UTF-8 URI when it is a web address that is safe to open: trailing CR, LF, tabs
/// and spaces trimmed, scheme http or https (any case) followed by "//" and a host with no
/// user-info before it, no space or control character left anywhere, and no longer than
/// MaxOpenableLinkSize. Nothing for any other link, the empty one included.
std::optional<std::string> openableLink(const Text& link);

}  // namespace sousuo
