#pragma once
// Character-set conversion, in two kinds:
//  - for display: the program's Text (GB18030 bytes) to and from UTF-8, where text crosses into
//    the toolkit, the web view or the desktop. Never fails: what does not convert is replaced.
//  - all or nothing (convertEncoding): between any two character sets, for bytes that must arrive
//    exactly (the query sent to the search) or not at all.

#include <string>
#include <string_view>

#include "core/text.h"

namespace sousuo {

/// Text to UTF-8; each byte that starts no valid character becomes U+FFFD.
std::string toUtf8(std::string_view text);
/// UTF-8 to Text; each byte that starts no valid character, and each character GB18030 lacks, is
/// dropped.
Text fromUtf8(std::string_view utf8);

/// Converts the bytes from one character set to another (names matched without regard to case).
/// Gives the converted bytes, or the empty buffer on every failure: a name the system does not
/// know, an invalid or incomplete sequence in the input, output that does not fit after 11
/// enlargements of the work buffer, or memory running out. Never partial output. The empty input
/// gives the empty buffer too. When `succeeded` is given it is false until a conversion has
/// succeeded (the empty input leaves it false). Any thread; no shared state.
Bytes convertEncoding(const Bytes& bytes, std::string_view fromCharset, std::string_view toCharset,
                      bool* succeeded = nullptr);

}  // namespace sousuo
