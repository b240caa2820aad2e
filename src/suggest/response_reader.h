#pragma once
// The suggestion server's answer, read into rows that are safe to show and to search.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sousuo::suggest {

/// A larger answer is none: a real one is a few hundred bytes.
inline constexpr std::size_t MaxResponseSize = 64 * 1024;
/// Rows taken from one answer, and the longest row in characters; longer rows are left out.
inline constexpr std::size_t MaxRemoteRows = 10;
inline constexpr std::size_t MaxRowCharacters = 100;

/// The rows (UTF-8) of an answer in one of the two JSON forms in use:
///  - the OpenSearch array: ["typed", ["row", ...], ...]
///  - the object form: {"q": "typed", "s": ["row", ...]} or {"q": ..., "g": [{"q": "row"}, ...]}
/// The body is UTF-8 unless contentType names another charset, which is converted first.
/// Anything else (another form, broken JSON or UTF-8, a charset that does not convert, a body over
/// MaxResponseSize) gives no rows. Each row loses control and bidirectional-override characters
/// and its outer spaces; empty rows, repeated rows and rows over MaxRowCharacters are left out;
/// at most MaxRemoteRows. Pure; any thread.
std::vector<std::string> readSuggestions(std::string_view body, std::string_view contentType = {});

/// The row with every control character (C0, DEL, C1) and every bidirectional embedding, override
/// and isolate (U+202A..U+202E, U+2066..U+2069) removed, and outer spaces trimmed. The input must
/// be valid UTF-8.
std::string cleanRow(std::string_view utf8);

}  // namespace sousuo::suggest
