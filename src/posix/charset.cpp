#include "core/charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "core/ascii.h"

namespace sousuo {
namespace {

constexpr std::size_t IconvFailed = static_cast<std::size_t>(-1);

// How often the output buffer of an all-or-nothing conversion may grow before it gives up.
constexpr int MaxEnlargements = 11;

// One iconv conversion descriptor, closed when it goes.
class Converter {
public:
    Converter(std::string_view fromCharset, std::string_view toCharset)
        : handle_(iconv_open(asciiUpper(toCharset).c_str(), asciiUpper(fromCharset).c_str())) {}
    ~Converter() {
        if (usable()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts from *in on into *out on, moving both; IconvFailed with errno set when it stops
    // early. Without input (in == nullptr) it writes the sequence that ends a stateful output.
    std::size_t step(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
        return iconv(handle_, in, inLeft, out, outLeft);
    }

private:
    iconv_t handle_;
};

// iconv takes a non-const input pointer but never writes through it.
char* inputOf(const void* data) { return static_cast<char*>(const_cast<void*>(data)); }

// Replaces each byte that starts no valid character and goes on after it.
std::string convertForDisplay(std::string_view input, std::string_view from, std::string_view to,
                              std::string_view replacement) {
    std::string output;
    if (input.empty()) return output;
    Converter converter(from, to);
    if (!converter.usable()) return output;

    std::string chunk(input.size() * 4 + 16, '\0');
    char* in = inputOf(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t result = converter.step(&in, &inLeft, &out, &outLeft);
        output.append(chunk.data(), chunk.size() - outLeft);
        if (result != IconvFailed) break;
        if (errno == E2BIG) continue;
        output += replacement;
        ++in;
        --inLeft;
    }
    return output;
}

// Runs the conversion into a buffer that starts as long as the input and grows by half the input
// plus 128 bytes whenever iconv reports it full. Nothing on any failure.
std::optional<Bytes> convertWhole(Converter& converter, const Bytes& bytes) {
    const std::size_t growth = bytes.size() / 2 + 128;
    Bytes output(bytes.size());
    std::size_t produced = 0;
    int enlargements = 0;

    char* in = inputOf(bytes.data());
    std::size_t inLeft = bytes.size();
    bool flushing = false;  // after the input, a stateful target may still emit a reset sequence
    for (;;) {
        char* out = reinterpret_cast<char*>(output.data()) + produced;
        std::size_t outLeft = output.size() - produced;
        const std::size_t result = flushing ? converter.step(nullptr, nullptr, &out, &outLeft)
                                            : converter.step(&in, &inLeft, &out, &outLeft);
        produced = output.size() - outLeft;
        if (result != IconvFailed) {
            if (flushing) break;
            flushing = true;
            continue;
        }
        if (errno != E2BIG) return std::nullopt;  // EILSEQ, EINVAL: invalid or incomplete input
        if (enlargements == MaxEnlargements) return std::nullopt;
        ++enlargements;
        output.resize(output.size() + growth);
    }
    output.resize(produced);
    return output;
}

}  // namespace

std::string toUtf8(std::string_view text) {
    return convertForDisplay(text, "GB18030", "UTF-8", "\xEF\xBF\xBD");
}

Text fromUtf8(std::string_view utf8) { return convertForDisplay(utf8, "UTF-8", "GB18030", ""); }

Bytes convertEncoding(const Bytes& bytes, std::string_view fromCharset, std::string_view toCharset,
                      bool* succeeded) {
    if (succeeded != nullptr) *succeeded = false;
    Converter converter(fromCharset, toCharset);
    if (!converter.usable() || bytes.empty()) return {};
    std::optional<Bytes> output;
    try {
        output = convertWhole(converter, bytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!output) return {};
    if (succeeded != nullptr) *succeeded = true;
    return std::move(*output);
}

}  // namespace sousuo
