// The packaged content's names: whatever the address, a name given for it stays beneath the
// content folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "transport/content_file_fetcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view Base = "http://127.0.0.1:8731";
    const std::string address =
        std::string(Base) + std::string(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> name = sousuo::contentFileName(Base, address);
    if (!name) return 0;
    FUZZ_CHECK(!name->empty() && name->front() == '/' && name->back() != '/');
    FUZZ_CHECK(name->find('\0') == std::string::npos && name->find('\\') == std::string::npos);
    // No segment leads up or stays in place.
    std::size_t start = 1;
    for (;;) {
        const std::size_t end = name->find('/', start);
        const std::string_view segment = std::string_view(*name).substr(start, end - start);
        FUZZ_CHECK(segment != "." && segment != "..");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
