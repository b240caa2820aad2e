#pragma once
// Which typed texts may go to the suggestion server. The server learns what is typed before the
// user has decided to search it, so only what reads like a search leaves the machine: never an
// address, a path, an e-mail address or what looks like a password.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sousuo::suggest {

/// The longest query sent, in characters: longer texts are pasted, not typed, and would only
/// carry more of the user's clipboard to the server.
inline constexpr std::size_t MaxSentCharacters = 100;
/// A text without spaces of at least this many characters that mixes upper- and lower-case
/// letters with digits reads as a password.
inline constexpr std::size_t PasswordLikeLength = 8;

enum class SendVerdict : std::uint8_t {
    send,
    empty,         // nothing but spaces
    tooLong,       // over MaxSentCharacters
    addressLike,   // a scheme ("x://", "mailto:"), "www.", a host name or an IPv4 address
    pathLike,      // "/", "~/", "./", "../", "\", "C:\" and the like
    emailLike,     // name@host.tld
    passwordLike,  // see PasswordLikeLength
};

/// The verdict for the typed text (UTF-8). Pure; any thread.
SendVerdict sendVerdict(std::string_view utf8Query);

}  // namespace sousuo::suggest
