/*
 * Moves whole messages over the helper's socket. Reads and writes loop until every byte has gone
 * through and retry on EINTR. The deadline-bound reads poll before each read, so a peer that goes
 * silent cannot hold the caller past the deadline. readBody builds on readAllBy and grows its
 * buffer one piece at a time.
 */
#include "transport/helper_protocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sousuo::helper {
namespace {

// The largest step by which readBody grows the buffer: a 1 MiB body arrives in 16 pieces, and
// memory never runs more than one piece ahead of the bytes received.
constexpr std::size_t PieceSize = 64 * 1024;

// Waits until fd can be read or the deadline passes; false on the deadline or a poll error.
bool readableBy(int fd, Deadline deadline) {
    for (;;) {
        // Rounded up, so 0.3 ms left becomes a 1 ms wait rather than a zero-time poll that would
        // spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd polled{fd, POLLIN, 0};
        const int ready =
            ::poll(&polled, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        // POLLHUP and POLLERR also make poll ready; the read that follows then sees the end or the
        // error.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

bool readAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the stream ended before size bytes came, so a peer that closes mid-message
        // fails the whole read.
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool readAllBy(int fd, void* data, std::size_t size, Deadline deadline) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        if (!readableBy(fd, deadline)) return false;
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool readBody(int fd, std::uint64_t size, Bytes& body, Deadline deadline) {
    body.clear();
    // Checked before any allocation, so a broken length cannot make the buffer grow.
    if (size > MaxBodySize) return false;
    while (body.size() < size) {
        const std::size_t piece = std::min<std::uint64_t>(PieceSize, size - body.size());
        const std::size_t start = body.size();
        body.resize(start + piece);
        if (!readAllBy(fd, body.data() + start, piece, deadline)) {
            // A failed body is never handed back in part: the caller sees the empty buffer, the
            // failure value.
            body.clear();
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        // A socket, so that a peer that has gone is an error here and not a SIGPIPE.
        const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace sousuo::helper
