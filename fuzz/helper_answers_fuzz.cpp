// The download helper's answers as the program reads them: a length and a body. Whatever the
// helper sends, the body read is never longer than the downloads take nor than what was sent,
// and an answer is taken only when its whole announced body came.

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "posix/unique_fd.h"
#include "transport/helper_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sousuo;
    // A file in memory stands for the socket: it holds exactly what the helper sent.
    const UniqueFd answer(::memfd_create("answer", MFD_CLOEXEC));
    FUZZ_CHECK(answer);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(answer.get(), data + written, size - written);
        FUZZ_CHECK(count > 0);
        written += static_cast<std::size_t>(count);
    }
    FUZZ_CHECK(::lseek(answer.get(), 0, SEEK_SET) == 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::uint64_t bodySize = 0;
    if (!helper::readAllBy(answer.get(), &bodySize, sizeof bodySize, deadline)) {
        FUZZ_CHECK(size < sizeof bodySize);
        return 0;
    }
    Bytes body;
    const bool taken = helper::readBody(answer.get(), bodySize, body, deadline);
    const std::size_t sent = size - sizeof bodySize;
    FUZZ_CHECK(body.size() <= sent);
    if (taken) {
        FUZZ_CHECK(bodySize <= helper::MaxBodySize && body.size() == bodySize);
        FUZZ_CHECK(body.empty() ||
                   std::memcmp(body.data(), data + sizeof bodySize, body.size()) == 0);
    } else {
        FUZZ_CHECK(bodySize > helper::MaxBodySize || bodySize > sent);
    }
    return 0;
}
