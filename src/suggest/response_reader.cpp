/*
 * Turns a raw server body into display rows: the charset named in the Content-Type picks whether
 * the body is converted to UTF-8 first, nlohmann::json parses it without throwing, rowsOf finds
 * the rows array in either accepted form, and textOf takes each row's string. Each string then
 * goes through cleanRow, and the length, empty-row and duplicate filters run on the cleaned text.
 * Everything is local to the call, with no shared state.
 */
#include "suggest/response_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/charset.h"

namespace sousuo::suggest {
namespace {

using nlohmann::json;

// ASCII only: bytes of multi-byte UTF-8 characters pass unchanged.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string loweredText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowered);
    return out;
}

// The charset parameter of a Content-Type value, lower case, without quotes; "" when none.
std::string charsetOf(std::string_view contentType) {
    const std::string lower = loweredText(contentType);
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos) return {};
    // 8 is the length of "charset=".
    std::string value = lower.substr(at + 8);
    // The value ends at the next parameter separator or blank; with none, find_first_of gives npos
    // and the rest is kept.
    value = value.substr(0, value.find_first_of("; \t"));
    std::erase(value, '"');
    return value;
}

bool isUtf8Name(std::string_view charset) {
    // A missing charset counts as UTF-8.
    return charset.empty() || charset == "utf-8" || charset == "utf8";
}

// The code point that starts at text[i] (valid UTF-8) and its length.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i) {
    // The lead byte alone picks the length, and continuation bytes are masked without checks,
    // which is why the input must already be valid UTF-8.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xE0) return {((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu), 2};
    if (lead < 0xF0) {
        return {((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu), 3};
    }
    return {((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
                (byte(3) & 0x3Fu),
            4};
}

// C0 controls, DEL and C1 controls, bidirectional embeddings and overrides, and isolates.
bool removed(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::size_t characterCount(std::string_view utf8) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so "é" (two bytes) counts as
    // one.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The rows of either form, as JSON values; nothing for any other shape.
const json* rowsOf(const json& answer) {
    // The OpenSearch form: the typed text first, then the rows array.
    if (answer.is_array() && answer.size() >= 2 && answer[0].is_string() && answer[1].is_array()) {
        return &answer[1];
    }
    if (answer.is_object()) {
        // "s" is tried before "g", so "s" wins when both are arrays.
        for (const char* key : {"s", "g"}) {
            const auto found = answer.find(key);
            if (found != answer.end() && found->is_array()) return &*found;
        }
    }
    return nullptr;
}

// A row is a string, or an object whose "q" is one.
const std::string* textOf(const json& row) {
    if (row.is_string()) return row.get_ptr<const std::string*>();
    if (row.is_object()) {
        const auto q = row.find("q");
        if (q != row.end() && q->is_string()) return q->get_ptr<const std::string*>();
    }
    return nullptr;
}

}  // namespace

std::string cleanRow(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = decodeAt(utf8, i);
        if (!removed(c)) out.append(utf8.substr(i, length));
        i += length;
    }
    // Trims only ASCII spaces, and only after the removal. Example: " \tab " loses the tab, giving
    // " ab ", then "ab". A row made only of removed characters comes out empty.
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> readSuggestions(std::string_view body, std::string_view contentType) {
    // Checked on the raw bytes, before any conversion.
    if (body.size() > MaxResponseSize) return {};
    const std::string charset = charsetOf(contentType);
    std::string converted;
    if (!isUtf8Name(charset)) {
        const Bytes bytes = convertEncoding(Bytes(body.begin(), body.end()), charset, "UTF-8");
        // An empty conversion counts as a failure, so an empty body in another charset also gives
        // no rows.
        if (bytes.empty()) return {};
        converted.assign(bytes.begin(), bytes.end());
        // body now views converted, which lives until the return.
        body = converted;
    }
    // No exceptions: a parse error, broken UTF-8 included, gives a discarded value.
    const json answer = json::parse(body, nullptr, false);
    if (answer.is_discarded()) return {};
    const json* rows = rowsOf(answer);
    if (rows == nullptr) return {};

    std::vector<std::string> out;
    for (const json& row : *rows) {
        // The cap counts kept rows, so skipped rows do not use up slots.
        if (out.size() == MaxRemoteRows) break;
        const std::string* text = textOf(row);
        if (text == nullptr) continue;
        std::string clean = cleanRow(*text);
        // Length is measured in characters after cleaning.
        if (clean.empty() || characterCount(clean) > MaxRowCharacters) continue;
        // Duplicates are exact byte matches, so rows that differ only in case are both kept.
        if (std::find(out.begin(), out.end(), clean) != out.end()) continue;
        out.push_back(std::move(clean));
    }
    return out;
}

}  // namespace sousuo::suggest
