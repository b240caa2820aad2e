/*
 * Writes the query into search addresses and reads it back. encodeQuery turns queryEdit's GB18030
 * text into UTF-8 and stores every byte as %XX. queryOfSearchAddress reverses this for an address
 * under the search prefix.
 */
#include "search/query_encoding.h"

#include "core/charset.h"

namespace sousuo {

Text percentEncode(const Bytes& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    Text encoded;
    encoded.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        encoded += '%';
        // The high half comes first: byte 0xE4 gives "%E4" and byte 0x20 gives "%20", three
        // characters per byte as reserved above.
        encoded += Digits[byte >> 4];
        encoded += Digits[byte & 0x0F];
    }
    return encoded;
}

void encodeQuery(AppContext& context) {
    const Text query = readText(context.window, Control::queryEdit, prop::text);
    // From the program's own code page, so that every character the user can type (GBK
    // extensions, four-byte characters, emoji) reaches the search.
    const Bytes utf8 = convertEncoding(bytesOf(query), "GB18030", "UTF-8");
    context.texts.encodedQuery = percentEncode(utf8);
}

std::string queryOfSearchAddress(std::string_view address, std::string_view searchUrlPrefix) {
    if (searchUrlPrefix.empty() || !address.starts_with(searchUrlPrefix)) return {};
    std::string_view encoded = address.substr(searchUrlPrefix.size());
    // The query ends at the first & or #, so later parameters or a fragment are never decoded into
    // it.
    encoded = encoded.substr(0, encoded.find_first_of("&#"));
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string query;
    query.reserve(encoded.size());
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        char byte = encoded[at];
        // An escape needs two hex digits after the percent; a trailing "%4" or a "%G1" stays as
        // literal text.
        if (byte == '%' && at + 2 < encoded.size() && hexValue(encoded[at + 1]) >= 0 &&
            hexValue(encoded[at + 2]) >= 0) {
            byte = static_cast<char>(hexValue(encoded[at + 1]) * 16 + hexValue(encoded[at + 2]));
            at += 2;
        }
        // Bytes below 0x20, and 0x7F, are dropped whether plain or escaped, so "%0A" adds nothing.
        if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) query += byte;
    }
    return query;
}

}  // namespace sousuo
