/*
 * Runs a loopback HTTP/1.0 server on its own thread that answers test requests with scripted
 * replies. Tests register a Reply per target with on(). serve() polls a wake-up descriptor, the
 * listener and each connection, reads a request up to its blank line, records it and looks up its
 * reply. It holds that reply until enough requests have arrived and its delay has passed, then
 * writes it whole or byte by byte. The recorded requests are shared with test threads under
 * mutex_, and arrived_ wakes waiters; the destructor sets stopping_ and wakes the loop before
 * joining it.
 */
#include "test_http_server.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "core/ascii.h"

namespace sousuo::testing {

namespace {

// The few socket calls that differ between POSIX and Winsock. A socket is held as an integer
// wide enough for either; -1 is none.
#ifdef _WIN32
using ByteCount = int;
constexpr int NoSignal = 0;

void closeSocket(std::intptr_t fd) { ::closesocket(static_cast<SOCKET>(fd)); }
bool wouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }
bool interrupted() { return WSAGetLastError() == WSAEINTR; }
// Returns the count of ready entries, or a negative value on error, which serve() retries only
// when interrupted.
int pollSockets(pollfd* polled, std::size_t count, int timeoutMs) {
    return ::WSAPoll(polled, static_cast<ULONG>(count), timeoutMs);
}

std::intptr_t openSocket(int type) {
    // WSAStartup runs once per process through this static initialiser; if it failed, every later
    // call here returns -1 and the server constructor throws.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return -1;
    const SOCKET fd = ::socket(AF_INET, type, 0);
    if (fd == INVALID_SOCKET) return -1;
    // Non-blocking, so accept, recv and send in serve() return at once instead of stalling the one
    // serving thread.
    u_long nonBlocking = 1;
    ::ioctlsocket(fd, FIONBIO, &nonBlocking);
    return static_cast<std::intptr_t>(fd);
}

std::intptr_t acceptConnection(std::intptr_t listener) {
    const SOCKET fd = ::accept(static_cast<SOCKET>(listener), nullptr, nullptr);
    if (fd == INVALID_SOCKET) return -1;
    // Made non-blocking like the listener, for the same reason.
    u_long nonBlocking = 1;
    ::ioctlsocket(fd, FIONBIO, &nonBlocking);
    return static_cast<std::intptr_t>(fd);
}

// Winsock has no event descriptor: a datagram socket on the loopback that the destructor sends to.
std::intptr_t openWake() {
    // Bound to the loopback with port 0, so the system picks a free port; a datagram sent to
    // itself makes it readable and ends the poll.
    const std::intptr_t fd = openSocket(SOCK_DGRAM);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(static_cast<SOCKET>(fd), reinterpret_cast<const sockaddr*>(&address),
                         sizeof address) != 0) {
        if (fd >= 0) closeSocket(fd);
        return -1;
    }
    return fd;
}

// Reads back the socket's own bound address and sends one byte to it.
void wake(std::intptr_t fd) {
    sockaddr_in address{};
    int length = sizeof address;
    ::getsockname(static_cast<SOCKET>(fd), reinterpret_cast<sockaddr*>(&address), &length);
    ::sendto(static_cast<SOCKET>(fd), "!", 1, 0, reinterpret_cast<const sockaddr*>(&address),
             length);
}
#else
using ByteCount = std::size_t;
// MSG_NOSIGNAL makes a send to a peer that has hung up fail with an error rather than raise
// SIGPIPE in the test process; Winsock raises no signal, so it passes 0.
constexpr int NoSignal = MSG_NOSIGNAL;

void closeSocket(std::intptr_t fd) { ::close(static_cast<int>(fd)); }
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }
bool interrupted() { return errno == EINTR; }
int pollSockets(pollfd* polled, std::size_t count, int timeoutMs) {
    return ::poll(polled, count, timeoutMs);
}

std::intptr_t openSocket(int type) {
    // The flags are set at creation; CLOEXEC keeps the socket out of any process a test spawns.
    return ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

std::intptr_t acceptConnection(std::intptr_t listener) {
    return ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

// Writing any nonzero count makes the eventfd readable; the counter is never read, since the loop
// ends on the first wake.
std::intptr_t openWake() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void wake(std::intptr_t fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(static_cast<int>(fd), &one, sizeof one);
}
#endif

// Owns one socket.
class UniqueFd {
public:
    // -1 means no socket, and reset() closes only non-negative values.
    explicit UniqueFd(std::intptr_t fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The other's descriptor is taken before reset closes ours, so a self-move leaves fd_ at -1
    // during reset and keeps the socket open.
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    std::intptr_t get() const { return fd_; }
    // Hands the socket out unclosed; the constructor does this only after every step that can
    // throw has passed.
    std::intptr_t release() { return std::exchange(fd_, -1); }
    void reset(std::intptr_t fd = -1) {
        if (fd_ >= 0) closeSocket(fd_);
        fd_ = fd;
    }

private:
    std::intptr_t fd_;
};

// A request larger than this is not HTTP that any test sends; the connection is dropped.
constexpr std::size_t MaxRequestBytes = 1 << 20;

// Codes not listed get "Status"; clients go by the number.
std::string reasonPhrase(int code) {
    switch (code) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// For example, (404, "text/html", 5) gives the status line "HTTP/1.0 404 Not Found", then
// Content-Type, "Content-Length: 5" and "Connection: close" lines and a blank line. Without a
// length, the body ends when the connection closes. extra must carry its own CRLF.
std::string responseHead(int code, std::string_view contentType,
                         std::optional<std::size_t> contentLength, std::string_view extra = {}) {
    std::string head = "HTTP/1.0 " + std::to_string(code) + " " + reasonPhrase(code) + "\r\n";
    head += "Content-Type: " + std::string(contentType) + "\r\n";
    if (contentLength) head += "Content-Length: " + std::to_string(*contentLength) + "\r\n";
    head += extra;
    head += "Connection: close\r\n\r\n";
    return head;
}

// Splits on CRLF and stops at the first empty line or at a line with no CRLF, so a cut-off last
// line stays only in raw. The target lies between the first and second spaces: "GET /a?b=1
// HTTP/1.1" gives "/a?b=1". A line with no space leaves the target empty.
ReceivedRequest parseRequest(std::string raw, bool complete) {
    ReceivedRequest request;
    request.complete = complete;
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < raw.size()) {
        const std::size_t lineEnd = raw.find("\r\n", lineStart);
        if (lineEnd == std::string::npos || lineEnd == lineStart) break;
        std::string line = raw.substr(lineStart, lineEnd - lineStart);
        if (first) {
            request.requestLine = line;
            const std::size_t space = line.find(' ');
            if (space != std::string::npos) {
                const std::size_t next = line.find(' ', space + 1);
                request.target = line.substr(
                    space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
            }
            first = false;
        } else {
            request.headerLines.push_back(std::move(line));
        }
        lineStart = lineEnd + 2;
    }
    request.raw = std::move(raw);
    return request;
}

}  // namespace

// Header names are compared by equalsNoCase, and the first matching line wins. Leading spaces and
// tabs are skipped but trailing ones are kept: "Host:  x" gives "x", "X:" gives an empty string,
// and an absent header gives nullopt.
std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
    for (const std::string& line : headerLines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos ||
            !equalsNoCase(std::string_view(line).substr(0, colon), name)) {
            continue;
        }
        const std::size_t value = line.find_first_not_of(" \t", colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return std::nullopt;
}

Reply Reply::ok(std::string body, std::string_view contentType) {
    return status(200, std::move(body), contentType);
}

// No Content-Length, so the client can only find the body's end when the server closes.
Reply Reply::okWithoutLength(std::string body, std::string_view contentType) {
    return raw(responseHead(200, contentType, std::nullopt) + body);
}

Reply Reply::status(int code, std::string body, std::string_view contentType) {
    return raw(responseHead(code, contentType, body.size()) + body);
}

Reply Reply::redirect(std::string_view location, int code) {
    const std::string body = "<html><body>moved</body></html>";
    return raw(responseHead(code, "text/html", body.size(),
                            "Location: " + std::string(location) + "\r\n") +
               body);
}

// Advertises the whole length but sends at most sent body bytes before closing. A 10-byte body
// with sent 4 gives "Content-Length: 10" and 4 bytes; a sent past the body's size sends it all.
Reply Reply::dropAfter(std::string body, std::size_t sent) {
    return raw(responseHead(200, "application/octet-stream", body.size()) +
               body.substr(0, std::min(sent, body.size())));
}

// The same bytes, but the connection then stays open and mute, so the client waits for the rest.
Reply Reply::stallAfter(std::string body, std::size_t sent) {
    Reply reply = dropAfter(std::move(body), sent);
    reply.silentAfter_ = true;
    return reply;
}

// dripFrom marks the head, which goes out at once; the body then goes one byte per interval.
Reply Reply::dripFeed(std::string body, std::chrono::milliseconds interval, bool withLength) {
    const std::string head =
        responseHead(200, "application/octet-stream",
                     withLength ? std::optional<std::size_t>(body.size()) : std::nullopt);
    Reply reply = raw(head + body);
    reply.dripFrom_ = head.size();
    reply.dripInterval_ = interval;
    return reply;
}

// dripFrom stays 0, so even the head is dripped; the first byte still goes at once, because
// nextDrip starts at the clock's epoch.
Reply Reply::dripRaw(std::string bytes, std::chrono::milliseconds interval) {
    Reply reply = raw(std::move(bytes));
    reply.dripInterval_ = interval;
    return reply;
}

// No bytes, and silentAfter set: the request is recorded, nothing is sent, and the socket stays
// open until the client closes it.
Reply Reply::silence() {
    Reply reply;
    reply.silentAfter_ = true;
    return reply;
}

Reply Reply::raw(std::string bytes) {
    Reply reply;
    reply.bytes_ = std::move(bytes);
    return reply;
}

// The reply waits until the server has recorded count requests in all, this one included; 0 means
// no wait.
Reply& Reply::heldUntilRequests(std::size_t count) {
    holdUntil_ = count;
    return *this;
}

// Counted from the moment the request's head was parsed.
Reply& Reply::after(std::chrono::milliseconds delay) {
    delay_ = delay;
    return *this;
}

struct TestHttpServer::Connection {
    // A connection moves from reading to held to writing, and ends silent or closed; only closed
    // connections are removed.
    enum class State { reading, held, writing, silent, closed };

    explicit Connection(std::intptr_t descriptor) : fd(descriptor) {}

    UniqueFd fd;
    State state = State::reading;
    // Only grows while reading; bytes sent in other states are drained and dropped.
    std::string received;
    std::string out;
    std::size_t sent = 0;
    bool silentAfter = false;
    std::size_t holdUntil = 0;
    std::chrono::steady_clock::time_point notBefore;
    // The leading bytes of out that go at once, before dripping starts.
    std::size_t dripFrom = 0;
    std::chrono::milliseconds dripInterval{0};
    // Default-constructed to the clock's epoch, so the first dripped byte is always due.
    std::chrono::steady_clock::time_point nextDrip;

    // How many bytes may go out now: all of them, or one more of a drip-fed body when its time
    // has come.
    std::size_t sendable(std::chrono::steady_clock::time_point now) const {
        // Example with a 60-byte head: sent 0 gives 60; after the head, sent 60 and an epoch
        // nextDrip give 61, so the first body byte follows in the same pass.
        if (dripInterval.count() == 0) return out.size();
        if (sent < dripFrom) return dripFrom;
        return now >= nextDrip ? std::min(sent + 1, out.size()) : sent;
    }
    // Whether a drip-fed connection waits for its next byte's time rather than for the socket.
    bool waitsForDrip(std::chrono::steady_clock::time_point now) const {
        // Such a connection is polled for no events, and the poll's timeout wakes the loop at
        // nextDrip.
        return state == State::writing && sendable(now) == sent && sent < out.size();
    }
};

// Every step that can throw comes before any member is set, so UniqueFd closes what was opened.
// Port 0 lets the system choose, and getsockname reads it back. The thread starts last, so serve()
// sees both descriptors.
TestHttpServer::TestHttpServer() {
    UniqueFd listener(openSocket(SOCK_STREAM));
    if (listener.get() < 0) throw std::runtime_error("test server: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;  // the OS picks the port
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 64) != 0) {
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server: getsockname failed");
    }
    UniqueFd wakeUp(openWake());
    if (wakeUp.get() < 0) throw std::runtime_error("test server: no wake-up descriptor");

    port_ = ntohs(address.sin_port);
    listenFd_ = listener.release();
    wakeFd_ = wakeUp.release();
    thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the descriptors close, since serve() polls them until it returns;
// its connections close with its local vector.
TestHttpServer::~TestHttpServer() {
    stopping_.store(true);
    wake(wakeFd_);
    thread_.join();
    closeSocket(listenFd_);
    closeSocket(wakeFd_);
}

std::string TestHttpServer::url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

// Replaces any earlier reply for the same target; the serving loop copies replies under the same
// mutex.
void TestHttpServer::on(std::string target, Reply reply) {
    const std::lock_guard lock(mutex_);
    replies_.insert_or_assign(std::move(target), std::move(reply));
}

std::vector<ReceivedRequest> TestHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> TestHttpServer::targets() const {
    std::vector<std::string> result;
    for (const ReceivedRequest& request : requests()) result.push_back(request.target);
    return result;
}

// Counts every recorded request, including incomplete and non-HTTP ones; returns false if the
// timeout passes first.
bool TestHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// An exact target, query included, wins; then the path before '?'. on("/p") answers "/p?x=1", but
// on("/p?x=1") answers only that exact target. Anything else gets a 404 page.
Reply TestHttpServer::replyFor(const std::string& target) const {
    const std::lock_guard lock(mutex_);
    if (const auto exact = replies_.find(target); exact != replies_.end()) return exact->second;
    const std::string path = target.substr(0, target.find('?'));
    if (const auto byPath = replies_.find(path); byPath != replies_.end()) return byPath->second;
    return Reply::status(404,
                         "<html><head><title>404 Not Found</title></head>"
                         "<body><h1>Not Found</h1></body></html>");
}

// Waiters are notified after the lock is released, so they can take it at once.
void TestHttpServer::record(ReceivedRequest request) {
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    arrived_.notify_all();
}

std::size_t TestHttpServer::requestCount() const {
    const std::lock_guard lock(mutex_);
    return requests_.size();
}

// The serving loop: one poll over the wake-up descriptor, the listener and every connection.
// It ends when the destructor wakes it; connections close with it.
void TestHttpServer::serve() {
    using State = Connection::State;
    std::vector<std::unique_ptr<Connection>> connections;
    // Counts every connection ever accepted, not the open ones, so MaxConnections caps the
    // server's lifetime total.
    std::size_t accepted = 0;
    std::vector<pollfd> polled;

    while (!stopping_.load()) {
        polled.clear();
        const auto entry = [](std::intptr_t fd, short events) {
            pollfd item{};
            item.fd = static_cast<decltype(item.fd)>(fd);
            item.events = events;
            return item;
        };
        polled.push_back(entry(wakeFd_, POLLIN));
        // Poll skips a negative descriptor, so once the cap is reached, waiting clients are no
        // longer accepted.
        polled.push_back(entry(accepted < MaxConnections ? listenFd_ : -1, POLLIN));
        // -1 waits with no timeout, unless a drip or a delayed reply is due.
        int timeoutMs = -1;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& connection : connections) {
            // Connections that are not writing still ask for POLLIN, so a held or silent
            // connection notices when the client closes.
            short events = connection->state == State::writing ? POLLOUT : POLLIN;
            if (connection->waitsForDrip(now)) {
                events = 0;
                // Rounded up so the loop does not wake a millisecond early and spin; a time
                // already past gives 0.
                const auto wait =
                    std::chrono::ceil<std::chrono::milliseconds>(connection->nextDrip - now);
                const int waitMs = static_cast<int>(std::max<std::int64_t>(wait.count(), 0));
                timeoutMs = timeoutMs < 0 ? waitMs : std::min(timeoutMs, waitMs);
            }
            polled.push_back(entry(connection->fd.get(), events));
        }
        // A reply sent after a delay wakes the loop when it is due.
        for (const auto& connection : connections) {
            // Held replies that wait only for a request count set no timeout; a later event moves
            // them.
            if (connection->state != State::held || connection->notBefore <= now) continue;
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(connection->notBefore - now);
            const int waitMs = static_cast<int>(wait.count());
            timeoutMs = timeoutMs < 0 ? waitMs : std::min(timeoutMs, waitMs);
        }
        if (pollSockets(polled.data(), polled.size(), timeoutMs) < 0) {
            if (interrupted()) continue;
            break;
        }
        // The wake-up descriptor fired: the destructor wants the loop to end.
        if (polled[0].revents != 0) break;

        // Poll entries 2.. belong to the connections that existed before this round.
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& connection = *connections[i];
            // A drip-fed connection whose byte is due was polled with no events, so it is served
            // without any revents.
            const bool dripDue = connection.dripInterval.count() > 0 &&
                                 connection.state == State::writing &&
                                 !connection.waitsForDrip(std::chrono::steady_clock::now());
            if (polled[i + 2].revents == 0 && !dripDue) continue;
            char buffer[65536];

            if (connection.state == State::writing) {
                // Sends until the limit is reached or the socket would block; the next poll for
                // POLLOUT resumes it.
                for (;;) {
                    const auto sendNow = std::chrono::steady_clock::now();
                    const std::size_t limit = connection.sendable(sendNow);
                    if (connection.sent >= limit) break;
                    const auto n =
                        ::send(connection.fd.get(), connection.out.data() + connection.sent,
                               static_cast<ByteCount>(limit - connection.sent), NoSignal);
                    if (n > 0) {
                        connection.sent += static_cast<std::size_t>(n);
                        // Bytes up to dripFrom leave nextDrip alone, so the first body byte goes
                        // right after the head; each later byte sets the next due time.
                        if (connection.sent > connection.dripFrom) {
                            connection.nextDrip = sendNow + connection.dripInterval;
                        }
                    } else {
                        // A return of 0, or any error other than would-block, ends the connection.
                        if (n < 0 && wouldBlock()) break;
                        connection.state = State::closed;
                        break;
                    }
                }
                // Once out is fully sent, closing removes the connection, and UniqueFd's close
                // gives the client its end of stream.
                if (connection.state == State::writing &&
                    connection.sent == connection.out.size()) {
                    connection.state = connection.silentAfter ? State::silent : State::closed;
                }
                continue;
            }

            // reading, held or silent: take what the client sends; notice when it gives up.
            for (;;) {
                // Returns 0 when the client has closed; other data is kept only while reading.
                const auto n = ::recv(connection.fd.get(), buffer, sizeof buffer, 0);
                if (n > 0) {
                    if (connection.state == State::reading) {
                        connection.received.append(buffer, static_cast<std::size_t>(n));
                    }
                    continue;
                }
                if (n < 0 && wouldBlock()) break;
                // A client that hangs up mid-request is still recorded, marked incomplete.
                if (connection.state == State::reading && !connection.received.empty()) {
                    record(parseRequest(std::move(connection.received), false));
                }
                connection.state = State::closed;
                break;
            }
            if (connection.state != State::reading || connection.received.empty()) continue;

            // Cast to unsigned char so isupper never sees a negative value; request lines start
            // with an uppercase method.
            const auto first = static_cast<unsigned char>(connection.received.front());
            const std::size_t end = connection.received.find("\r\n\r\n");
            // A head still lacking its blank line after MaxRequestBytes is given up on, like
            // non-HTTP input.
            if (!std::isupper(first) || connection.received.size() > MaxRequestBytes) {
                // Not HTTP (a TLS hand-shake, say): log what came and hang up.
                record(parseRequest(std::move(connection.received), false));
                connection.state = State::closed;
            } else if (end != std::string::npos) {
                // Only the head up to the blank line is parsed; any body bytes after it are
                // ignored.
                ReceivedRequest request =
                    parseRequest(connection.received.substr(0, end + 4), true);
                const Reply reply = replyFor(request.target);
                record(std::move(request));
                connection.out = reply.bytes_;
                connection.silentAfter = reply.silentAfter_;
                connection.holdUntil = reply.holdUntil_;
                connection.notBefore = std::chrono::steady_clock::now() + reply.delay_;
                connection.dripFrom = reply.dripFrom_;
                connection.dripInterval = reply.dripInterval_;
                // Always held first, even with no hold or delay; the check below moves it to
                // writing in the same round.
                connection.state = State::held;
            }
        }

        // Held replies go out once enough requests have arrived.
        const std::size_t requestsSoFar = requestCount();
        // requestsSoFar includes this round's records, so a reply held for N requests leaves in
        // the round the Nth arrives.
        const auto afterPoll = std::chrono::steady_clock::now();
        for (const auto& connection : connections) {
            if (connection->state == State::held && requestsSoFar >= connection->holdUntil &&
                afterPoll >= connection->notBefore) {
                connection->state = State::writing;
            }
        }
        // Removing a connection destroys its UniqueFd, which closes the socket.
        std::erase_if(connections, [](const auto& c) { return c->state == State::closed; });

        // Accepted only after the connection loop, so poll entries from index 2 still match the
        // connections that existed when poll ran; new ones are polled next round.
        if (polled[1].revents != 0) {
            while (accepted < MaxConnections) {
                const std::intptr_t fd = acceptConnection(listenFd_);
                if (fd < 0) break;
                ++accepted;
                connections.push_back(std::make_unique<Connection>(fd));
            }
        }
    }
}

}  // namespace sousuo::testing
