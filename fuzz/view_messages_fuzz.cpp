// The stream from the results helper, fed in pieces of any size: the reader gives back what the
// writer's encoding of those messages would be, and once broken gives nothing more.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "view/view_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the rest arrives in.
    const std::size_t piece = data[0] + 1u;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    sousuo::ViewMessageReader reader;
    std::string consumed;  // the messages given back, encoded again
    bool wasBroken = false;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.feed(stream.substr(at, piece));
        while (const std::optional<sousuo::ViewMessage> message = reader.next()) {
            FUZZ_CHECK(!wasBroken);
            FUZZ_CHECK(message->first.size() <= sousuo::MaxViewMessageText &&
                       message->second.size() <= sousuo::MaxViewMessageText);
            consumed += sousuo::encodeViewMessage(*message);
        }
        // Broken stays broken.
        FUZZ_CHECK(!wasBroken || reader.broken());
        wasBroken = reader.broken();
    }
    // Every message given back is the stream's own bytes, from its start.
    FUZZ_CHECK(stream.substr(0, consumed.size()) == consumed);
    return 0;
}
