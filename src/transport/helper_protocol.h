#pragma once
// What the program and its download helper (sousuo-fetch) say to each other over their socket:
// a request is the address's length (4 bytes) and its bytes; the answer is the body's length
// (8 bytes) and its bytes, the empty body being a failed download. Both sides run on one machine
// from one build, so the lengths go in the machine's own byte order.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "core/fetch_limits.h"
#include "core/text.h"

namespace sousuo::helper {

inline constexpr const char* HelperName = "sousuo-fetch";
/// Longer addresses are refused by the downloads anyway; a longer request is a broken one.
inline constexpr std::uint32_t MaxAddressSize = 64 * 1024;
/// The downloads never take a longer body; a longer answer is a broken one.
inline constexpr std::uint64_t MaxBodySize = fetch_limits::MaxBodySize;
/// A download ends within its overall time-out; an answer that has not come by this long after
/// the request is not coming.
inline constexpr std::chrono::milliseconds AnswerTimeout =
    fetch_limits::OverallTimeout + std::chrono::seconds(5);

using Deadline = std::chrono::steady_clock::time_point;

/// Reads exactly size bytes; false at the end of the stream or on an error. Retries on EINTR.
bool readAll(int fd, void* data, std::size_t size);
/// readAll that also gives up (false) when the deadline passes before the bytes are in.
bool readAllBy(int fd, void* data, std::size_t size, Deadline deadline);
/// Reads an answer's body of the announced size in pieces, so that memory grows only with the
/// bytes that really arrive. False when the size is over MaxBodySize (nothing is read), at the end
/// of the stream, on an error or after the deadline.
bool readBody(int fd, std::uint64_t size, Bytes& body, Deadline deadline);
/// Writes exactly size bytes without raising SIGPIPE; false on an error. Retries on EINTR.
bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace sousuo::helper
