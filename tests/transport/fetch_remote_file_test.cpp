// The download operation against a loopback server: the request on the wire, the result rules
// and failures as one table, the time-outs with stalling servers, and TLS for https.

#include "transport/fetch_remote_file.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/fetch_limits.h"
#include "row_name.h"
#include "test_http_server.h"

namespace sousuo {
namespace {

using testing::PrintTo;

using testing::patternBytes;
using testing::Reply;
using testing::TestHttpServer;

// The exact User-Agent line every request must carry; it is one of the three header lines the wire
// test compares.
constexpr const char* UserAgentLine =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Comparing as text lets a failed EXPECT_EQ print the body as characters instead of a vector of
// values.
std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A loopback port on which nothing listens.
int closedPort() {
    // Binding to port 0 makes the OS pick a free loopback port; getsockname reads it back, and the
    // socket is closed without ever listening, so a connection to that port soon after is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Three requests are expected in all: the direct fetch, then /old and the request that follows its
// redirect.
TEST(FetchRequest, GoesOnTheWireAsGetHttp10WithHostUserAgentAndAcceptOnly) {
    TestHttpServer server;
    server.on("/sousuo/AD.txt?a=1&b=x", Reply::ok("banner"));
    server.on("/old", Reply::raw("HTTP/1.0 302 Found\r\nLocation: /sousuo/AD.txt?a=1&b=x\r\n"
                                 "Set-Cookie: session=1; Path=/\r\nContent-Length: 0\r\n\r\n"));

    // The fragment is cut at its first '#', the query stays.
    EXPECT_EQ(asString(fetchRemoteFile(server.url("/sousuo/AD.txt?a=1&b=x#part#more"))), "banner");
    // A redirect's second request is the same request: no referrer, and no cookie even though
    // the redirect set one.
    EXPECT_EQ(asString(fetchRemoteFile(server.url("/old"))), "banner");

    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port());
    // These lines are in sorted byte order (Accept, Host, User-Agent), matching the std::sort
    // below, so the order on the wire is free but the set of headers is exact.
    const std::vector<std::string> expectedHeaders = {"Accept: */*", host, UserAgentLine};
    const std::vector<std::string> expectedLines = {"GET /sousuo/AD.txt?a=1&b=x HTTP/1.0",
                                                    "GET /old HTTP/1.0",
                                                    "GET /sousuo/AD.txt?a=1&b=x HTTP/1.0"};
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), expectedLines.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].raw);
        EXPECT_TRUE(requests[i].complete);
        EXPECT_EQ(requests[i].requestLine, expectedLines[i]);
        // headerLines is copied because requests is const and the sort must not change what the
        // rebuild below uses.
        auto headers = requests[i].headerLines;
        std::sort(headers.begin(), headers.end());
        EXPECT_EQ(headers, expectedHeaders);
        // Nothing else on the wire: CR LF after every line, one blank line at the end.
        std::string rebuilt = requests[i].requestLine + "\r\n";
        for (const auto& line : requests[i].headerLines) rebuilt += line + "\r\n";
        EXPECT_EQ(requests[i].raw, rebuilt + "\r\n");
    }
}

TEST(FetchRequest, UnsafeBytesInThePathArePercentEncoded) {
    TestHttpServer server;
    // The body is not checked; no reply is set, so the server answers 404, and only the request
    // line matters: the space becomes %20, each high byte a lowercase hex escape, while '/' and
    // '.' stay.
    fetchRemoteFile(server.url("/a b/\xCB\xD1.txt"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].requestLine, "GET /a%20b/%cb%d1.txt HTTP/1.0");
}

// What one fetch must give: the body, the outcome, how many requests reached the server, and
// whether an agent was opened.
struct Expected {
    std::string body;
    FetchStatus status;
    std::size_t requests;
    bool opensAgent;
    // An empty orStatus never equals a real status, so rows without an alternative always have
    // their status checked.
    std::optional<FetchStatus> orStatus = {};  // also accepted (depends on the machine's network)
};

// One row of the result rules and the failure table.
struct FetchCase {
    const char* name;
    // Runs on the row's fresh server before the fetch to set its replies.
    std::function<void(TestHttpServer&)> script;  // the server's replies
    // Built from the server so the address can hold the port the OS chose for this run.
    std::function<std::string(const TestHttpServer&)> address;
    Expected expected;
};

std::function<std::string(const TestHttpServer&)> at(std::string target) {
    // The target is captured by value, so the lambda stays usable after the table is built.
    return [target](const TestHttpServer& server) { return server.url(target); };
}

std::function<std::string(const TestHttpServer&)> literally(std::string address) {
    return [address](const TestHttpServer&) { return address; };
}

std::function<std::string(const TestHttpServer&)> withUser(std::size_t userLength,
                                                           std::size_t passwordLength) {
    // For example, (128, 128) gives the longest user and password accepted, while (129, 1) and (1,
    // 129) must be refused as BadAddress before any request.
    return [=](const TestHttpServer& server) {
        return "http://" + std::string(userLength, 'u') + ":" + std::string(passwordLength, 'p') +
               "@127.0.0.1:" + std::to_string(server.port()) + "/p";
    };
}

std::function<std::string(const TestHttpServer&)> closedLoopbackPort() {
    return [](const TestHttpServer&) {
        // The port is chosen when the address is built, that is while the row runs, not when the
        // table is made.
        return "http://127.0.0.1:" + std::to_string(closedPort()) + "/f";
    };
}

std::function<void(TestHttpServer&)> serve(std::string target, Reply reply) {
    // Target and reply are copied into the lambda, so each row owns its reply.
    return [=](TestHttpServer& server) { server.on(target, reply); };
}

// For rows whose fetch must reach no server: refused addresses and unreachable hosts.
void nothing(TestHttpServer&) {}

// "/p?" is 3 characters plus 2045 'q' makes exactly 2048; the row that appends one more 'q' gives
// 2049, which must be refused.
const std::string LongQuery2048 = "/p?" + std::string(2048 - 3, 'q');
const std::string NotFoundPage = "<html><body><h1>404</h1>no such file</body></html>";
constexpr auto Complete = FetchStatus::complete;
constexpr auto Failed = FetchStatus::failed;
constexpr auto BadAddress = FetchStatus::badAddress;

// clang-format off
const FetchCase FetchCases[] = {
    // Result rules: the body whatever the status, read to its end, redirects followed.
    {"BodyWithContentLength", serve("/f", Reply::ok("hello")), at("/f"),
     {"hello", Complete, 1, true}},
    {"BodyWithoutContentLengthReadToItsEnd",
     serve("/f", Reply::okWithoutLength(patternBytes(25000))), at("/f"),
     {patternBytes(25000), Complete, 1, true}},
    {"BodyLongerThanItsContentLengthReadToItsEnd",
     serve("/f", Reply::raw("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello, world")), at("/f"),
     {"hello, world", Complete, 1, true}},
    {"Body500000BytesWhole", serve("/f", Reply::ok(patternBytes(500000))), at("/f"),
     {patternBytes(500000), Complete, 1, true}},
    {"NotFoundPageIsTheFile", serve("/f", Reply::status(404, NotFoundPage)), at("/f"),
     {NotFoundPage, Complete, 1, true}},
    {"ServerErrorPageIsTheFile", serve("/f", Reply::status(500, "oops")), at("/f"),
     {"oops", Complete, 1, true}},
    {"RedirectsFollowedToTheFinalBody",
     [](TestHttpServer& s) {
         // A relative redirect with 301, then an absolute one with 307, then the body: three
         // requests reach the server.
         s.on("/old", Reply::redirect("/middle", 301));
         s.on("/middle", Reply::redirect(s.url("/new"), 307));
         s.on("/new", Reply::ok("final"));
     },
     at("/old"), {"final", Complete, 3, true}},
    {"RedirectLoopEnds", serve("/loop", Reply::redirect("/loop")), at("/loop"),
     {"", Failed, fetch_limits::MaxRedirects + 1, true}},
    {"RedirectToOtherSchemeRefused", serve("/f", Reply::redirect("file:///etc/hostname")), at("/f"),
     {"", Failed, 1, true}},
    {"DropAfter4000Of9000KeepsThe4000", serve("/f", Reply::dropAfter(patternBytes(9000), 4000)),
     at("/f"), {patternBytes(4000), FetchStatus::cutShort, 1, true}},
    {"BodyOfZeroBytesIsEmpty", serve("/f", Reply::ok("")), at("/f"),
     {"", FetchStatus::emptyBody, 1, true}},
    {"ResponseThatIsNotHttpIsEmpty", serve("/f", Reply::raw("just bytes")), at("/f"),
     {"", Failed, 1, true}},

    // Addresses refused before any agent or network is used.
    {"EmptyAddressOpensNoAgent", nothing, literally(""), {"", FetchStatus::emptyAddress, 0, false}},
    {"AddressThatCannotBeSplit", nothing, literally("not an address"), {"", BadAddress, 0, false}},
    {"AddressWithoutHost", nothing, literally("http://"), {"", BadAddress, 0, false}},
    {"HostOver256", nothing, literally("http://" + std::string(257, 'h') + "/f"),
     {"", BadAddress, 0, false}},
    {"PathWithQueryOf2048Sent", serve("/p", Reply::ok("long")), at(LongQuery2048),
     {"long", Complete, 1, true}},
    {"PathWithQueryOver2048", nothing, at(LongQuery2048 + "q"), {"", BadAddress, 0, false}},
    {"UserAndPasswordOf128Sent", serve("/p", Reply::ok("in")), withUser(128, 128),
     {"in", Complete, 1, true}},
    {"UserOver128", nothing, withUser(129, 1), {"", BadAddress, 0, false}},
    {"PasswordOver128", nothing, withUser(1, 129), {"", BadAddress, 0, false}},
    {"FtpScheme", nothing, literally("ftp://127.0.0.1/sousuo/AD.txt"),
     {"", FetchStatus::unsupportedScheme, 0, false}},
    {"FileScheme", nothing, literally("file:///etc/hostname"),
     {"", FetchStatus::unsupportedScheme, 0, false}},

    // Servers that cannot be reached.
    {"ConnectionRefused", nothing, closedLoopbackPort(), {"", Failed, 0, true}},
    // RFC 6761 keeps ".invalid" unresolvable; without a name server the look-up may time out.
    {"HostThatCannotBeReached", nothing, literally("http://sousuo.invalid/f"),
     {"", Failed, 0, true, FetchStatus::timedOut}},
};
// clang-format on

class FetchTable : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchTable, ReturnsTheBodyOrTheEmptyBuffer) {
    const FetchCase& row = GetParam();
    const Expected& expected = row.expected;
    TestHttpServer server;
    row.script(server);
    // Declared after the script and before the fetch, so created() can only reflect this row's
    // fetch; rows refused before the network expect false.
    FetchAgentSlot agents;  // a fresh slot shows whether this fetch opened an agent

    const FetchResult result = fetchRemoteFileWithStatus(row.address(server), agents);

    EXPECT_TRUE(asString(result.body) == expected.body)
        << "got " << result.body.size() << " bytes, want " << expected.body.size();
    // With an alternative set, a matching status skips the check; HostThatCannotBeReached accepts
    // failed, or timedOut when the name look-up runs out of time.
    if (result.status != expected.orStatus) {
        EXPECT_EQ(fetchStatusName(result.status), std::string(fetchStatusName(expected.status)))
            << result.error;
    }
    // The count includes every redirect hop, and is zero both for addresses refused early and for
    // hosts never reached.
    EXPECT_EQ(server.requests().size(), expected.requests);
    EXPECT_EQ(agents.created(), expected.opensAgent);
}

// Each row's name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(ResultsAndFailures, FetchTable, ::testing::ValuesIn(FetchCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FetchAddress, HttpsUsesPort443UnlessTheAddressNamesOne) {
    const struct {
        const char* address;
        const char* scheme;
        int port;
    } rows[] = {
        {"https://example.org/sousuo/AD.txt", "https", 443},
        {"HTTPS://example.org:8443/sousuo/AD.txt", "https", 8443},
        {"http://example.org/sousuo/AD.txt", "http", 80},
        {"http://example.org:8731/sousuo/AD.txt", "http", 8731},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        // The scheme comes back in lower case ("HTTPS" gives "https"), the port falls back to 443
        // or 80 when the address names none, and the path with its query is the same in every row.
        const auto parts = splitAddress(row.address);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->scheme, row.scheme);
        EXPECT_EQ(parts->port, row.port);
        EXPECT_EQ(parts->pathWithQuery, "/sousuo/AD.txt");
    }
}

TEST(FetchAddress, HttpsSpeaksTlsOnTheNamedPort) {
    TestHttpServer server;
    server.on("/f", Reply::ok("plain"));
    const std::string address = "https://127.0.0.1:" + std::to_string(server.port()) + "/f";

    // The default slot and bounds apply here, unlike the table's fresh slot.
    const FetchResult result = fetchRemoteFileWithStatus(address);

    // The plain server hangs up on the TLS hand-shake, so nothing comes back.
    EXPECT_TRUE(result.body.empty());
    ASSERT_EQ(server.requests().size(), 1u);
    // The server logs whatever bytes arrived even when they are not HTTP, so raw holds the start
    // of the client's hand-shake; its size is checked before indexing.
    const std::string hello = server.requests()[0].raw;
    ASSERT_GE(hello.size(), 3u);
    // A TLS record begins with its type byte, then the major version byte 3.
    EXPECT_EQ(hello[0], '\x16') << "a TLS hand-shake record";
    EXPECT_EQ(hello[1], '\x03');
}

// The cap holds while the bytes arrive: neither a declared length nor its absence lets a body
// past it through, and a body of exactly the cap still comes whole.
TEST(FetchBounds, ABodyPastTheCapIsRefusedWhateverTheHeadersSay) {
    // atCap is exactly MaxBodySize bytes and pastCap one byte more, so the rows sit on both sides
    // of the limit.
    const std::string atCap = patternBytes(fetch_limits::MaxBodySize);
    const std::string pastCap = atCap + "x";
    const struct {
        const char* name;
        Reply reply;
        bool whole;
    } rows[] = {
        {"at the cap", Reply::ok(atCap), true},
        {"past the cap with its length", Reply::ok(pastCap), false},
        {"past the cap without a length", Reply::okWithoutLength(pastCap), false},
        {"past the cap under a small length",
         Reply::raw("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + pastCap), false},
    };
    TestHttpServer server;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // on() replaces the reply for the same path, so one server serves each row in turn.
        server.on("/guanbi.jpg", row.reply);
        const FetchResult result = fetchRemoteFileWithStatus(server.url("/guanbi.jpg"));
        if (row.whole) {
            // EXPECT_TRUE rather than EXPECT_EQ so that a failure prints only the size, not a body
            // of cap size.
            EXPECT_TRUE(asString(result.body) == atCap) << result.body.size() << " bytes";
            EXPECT_EQ(fetchStatusName(result.status), std::string("complete")) << result.error;
        } else {
            EXPECT_TRUE(result.body.empty()) << result.body.size() << " bytes";
            EXPECT_EQ(fetchStatusName(result.status), std::string("tooLarge")) << result.error;
        }
    }
}

// A server that keeps sending a byte now and then is cut off at the overall deadline with what
// it sent; one that finishes before it comes whole.
TEST(FetchBounds, ADripFeedEndsAtTheOverallDeadline) {
    using std::chrono::milliseconds;
    // At 20 ms a byte, 5 bytes end in about 100 ms, well inside the 2000 ms deadline, while 400
    // bytes would need about 8000 ms, so only about the first 100 arrive and the result is
    // cutShort.
    const struct {
        const char* name;
        Reply reply;
        std::size_t length;
        FetchStatus status;
    } rows[] = {
        {"ends in time", Reply::dripFeed(patternBytes(5), milliseconds(20)), 5, Complete},
        {"drips past the deadline", Reply::dripFeed(patternBytes(400), milliseconds(20)), 400,
         FetchStatus::cutShort},
        {"drips past the deadline without a length",
         Reply::dripFeed(patternBytes(400), milliseconds(20), false), 400, FetchStatus::cutShort},
    };
    TestHttpServer server;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.on("/drip", row.reply);
        const FetchResult result =
            fetchRemoteFileWithStatus(server.url("/drip"), processFetchAgentSlot(),
                                      FetchBounds{.overall = milliseconds(2000)});
        EXPECT_EQ(fetchStatusName(result.status), std::string(fetchStatusName(row.status)))
            << result.error;
        const std::string body = asString(result.body);
        // Whatever arrived must be the start of the body, byte for byte and in order, however much
        // of it that is.
        EXPECT_EQ(body, patternBytes(row.length).substr(0, body.size()));
        if (row.status == Complete) {
            EXPECT_EQ(body.size(), row.length);
        } else {
            // Strictly fewer bytes than the body shows the fetch stopped at the deadline instead
            // of waiting for the end.
            EXPECT_LT(body.size(), row.length);
        }
    }
}

}  // namespace
}  // namespace sousuo
