#pragma once
// The one test of UTF-8's shape that the program's byte walks need.

namespace sousuo {

/// True for a byte that continues a UTF-8 sequence (10xxxxxx): a character never starts or ends
/// before it.
constexpr bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace sousuo
