// Downloads through WinINet against the loopback test server and its fault scripts.

#include "win32/wininet_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/fetch_limits.h"
#include "test_http_server.h"

namespace sousuo::win32 {
namespace {

using testing::Reply;
using testing::TestHttpServer;

// requestAddress accepts only http and https, in any letter case, with a host. It drops the
// fragment, percent-escapes spaces and bytes above 0x7F, and returns an empty optional for
// everything it refuses.
TEST(WinInetAddress, OnlyHttpAndHttpsWithAHostWithoutTheFragment) {
    struct Case {
        const char* address;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8731/sousuo/AD.txt", "http://127.0.0.1:8731/sousuo/AD.txt"},
        {"HTTPS://example.org/a?b=c#top", "HTTPS://example.org/a?b=c"},
        {"http://example.org/a b\xD6\xD0", "http://example.org/a%20b%D6%D0"},
        {"ftp://example.org/file", nullptr},
        {"file:///C:/Windows/win.ini", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"", nullptr},
        {"example.org/page", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto address = requestAddress(c.address);
        if (c.expected == nullptr) {
            // The streamed text is evaluated only when the expectation fails, that is when an
            // address came back, so the dereference shows what was wrongly accepted.
            EXPECT_FALSE(address) << *address;
        } else {
            // value_or makes a refusal show up as "(refused)" in the failure message instead of as
            // an empty optional.
            EXPECT_EQ(address.value_or("(refused)"), c.expected);
        }
    }
    // A 3000-character path and a 300-character host are both refused; the exact limits are not
    // pinned here.
    EXPECT_FALSE(requestAddress("http://example.org/" + std::string(3000, 'a')));
    EXPECT_FALSE(requestAddress("http://" + std::string(300, 'h') + ".org/"));
}

// The server sees the path without "#fragment", a GET line in HTTP/1.0, the fixed User-Agent and
// Accept headers, and no Cookie header.
TEST(WinInetDownload, GoesOutAsGetHttp10WithTheAgentAndAccept) {
    TestHttpServer server;
    server.on("/sousuo/AD.txt", Reply::ok("caption#WZ:https://example.org"));
    const Download got = download(server.url("/sousuo/AD.txt#fragment"));
    EXPECT_EQ(got.end, DownloadEnd::complete);
    EXPECT_EQ(got.body, bytesOf("caption#WZ:https://example.org"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.requestLine, "GET /sousuo/AD.txt HTTP/1.0");
    EXPECT_EQ(request.header("User-Agent").value_or(""),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
    EXPECT_EQ(request.header("Accept").value_or(""), "*/*");
    EXPECT_FALSE(request.header("Cookie"));
}

// The outcome does not follow the status code: a 404 page is a complete download. A dropped
// connection keeps the 300 bytes that arrived, as cutShort. An empty body gets its own end. One
// redirect is followed, while a redirect to ftp and an endless loop both fail with no body.
TEST(WinInetDownload, EveryOutcomeOfTheFaultScripts) {
    TestHttpServer server;
    server.on("/missing", Reply::status(404, "<html>gone</html>"));
    server.on("/no-length", Reply::okWithoutLength("streamed to the close"));
    server.on("/dropped", Reply::dropAfter(std::string(1000, 'd'), 300));
    server.on("/empty", Reply::ok(""));
    server.on("/hop", Reply::redirect("/target"));
    server.on("/target", Reply::ok("arrived"));
    server.on("/to-ftp", Reply::redirect("ftp://127.0.0.1/file"));
    server.on("/loop", Reply::redirect("/loop"));
    struct Case {
        const char* path;
        DownloadEnd end;
        std::string body;
    };
    const Case cases[] = {
        {"/missing", DownloadEnd::complete, "<html>gone</html>"},  // an error page is the file
        {"/no-length", DownloadEnd::complete, "streamed to the close"},
        {"/dropped", DownloadEnd::cutShort, std::string(300, 'd')},
        {"/empty", DownloadEnd::emptyBody, ""},
        {"/hop", DownloadEnd::complete, "arrived"},
        {"/to-ftp", DownloadEnd::failed, ""},
        {"/loop", DownloadEnd::failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Download got = download(server.url(c.path));
        EXPECT_EQ(got.end, c.end);
        EXPECT_EQ(got.body, bytesOf(c.body));
    }
    // The loop was given up after the first request and ten redirects.
    std::size_t loops = 0;
    // targets() lists every path the server was asked for in this test, so counting "/loop" alone
    // isolates the loop case: 11 is the first request plus ten redirects followed.
    for (const std::string& target : server.targets()) loops += target == "/loop" ? 1 : 0;
    EXPECT_EQ(loops, 11u);
}

// A server that never answers ends as failed. One that goes quiet after 7 bytes ends as cutShort
// and keeps those bytes, "partial".
TEST(WinInetDownload, ASilentServerReleasesTheCaller) {
    TestHttpServer server;
    server.on("/silent", Reply::silence());
    server.on("/stalled", Reply::stallAfter("partial and then nothing", 7));
    EXPECT_EQ(download(server.url("/silent")).end, DownloadEnd::failed);
    const Download stalled = download(server.url("/stalled"));
    EXPECT_EQ(stalled.end, DownloadEnd::cutShort);
    EXPECT_EQ(stalled.body, bytesOf("partial"));
}

// The deadline is made small here; the program's is fetch_limits::OverallTimeout. "Ends" is
// checked against a bound far above it and far below what the server would take.
constexpr auto SmallBudget = std::chrono::milliseconds(1500);
constexpr auto EndsWithin = std::chrono::seconds(20);

// SmallBudget is an overall deadline, so the download must end long before the trickle does, even
// though a byte arrives every 100 ms and no idle time-out ever fires. A body under 600 bytes shows
// the body drip did not finish.
TEST(WinInetDownload, AServerDrippingItsHeadersCannotHoldTheCaller) {
    TestHttpServer server;
    // A byte every 100 ms: never silent long enough for a time-out, and about 60 s in all.
    const std::string head = "HTTP/1.0 200 OK\r\nX-Padding: " + std::string(560, 'p') +
                             "\r\nContent-Length: 4\r\n\r\nbody";
    server.on("/drip-headers", Reply::dripRaw(head, std::chrono::milliseconds(100)));
    server.on("/drip-body", Reply::dripFeed(std::string(600, 'b'), std::chrono::milliseconds(100)));
    for (const char* path : {"/drip-headers", "/drip-body"}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        const Download got = download(server.url(path), SmallBudget);
        EXPECT_LT(std::chrono::steady_clock::now() - start, EndsWithin);
        EXPECT_NE(got.end, DownloadEnd::complete);
        EXPECT_LT(got.body.size(), 600u);
    }
}

// At 500 ms a hop, the 1.5 s budget fits requests starting at about 0, 0.5 and 1.0 s, plus at most
// one near the deadline, hence no more than 4.
TEST(WinInetDownload, SlowRedirectsEndAtTheDeadline) {
    TestHttpServer server;
    // Each hop answers after 500 ms; ten of them and the last request would take over 5 s.
    server.on("/slow-loop", Reply::redirect("/slow-loop").after(std::chrono::milliseconds(500)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(download(server.url("/slow-loop"), SmallBudget).end, DownloadEnd::failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, EndsWithin);
    // No hop started after the deadline.
    EXPECT_LE(server.targets().size(), 4u);
}

// One byte over MaxBodySize fails whether or not Content-Length announces it, and no partial body
// is kept; exactly MaxBodySize passes, so the cap is inclusive.
TEST(WinInetDownload, ABodyPastTheCapFailsWhateverTheHeadersSay) {
    TestHttpServer server;
    const std::string past(fetch_limits::MaxBodySize + 1, 'x');
    server.on("/declared", Reply::ok(past));
    server.on("/undeclared", Reply::okWithoutLength(past));
    for (const char* path : {"/declared", "/undeclared"}) {
        SCOPED_TRACE(path);
        const Download got = download(server.url(path));
        EXPECT_EQ(got.end, DownloadEnd::failed);
        EXPECT_TRUE(got.body.empty());
    }
    server.on("/at-cap", Reply::ok(std::string(fetch_limits::MaxBodySize, 'x')));
    EXPECT_EQ(download(server.url("/at-cap")).body.size(), fetch_limits::MaxBodySize);
}

// A request's own budget (the suggestions' answers): the download ends at it, and only a body
// read whole within it counts.
TEST(WinInetDownload, WithinABudgetOnlyAWholeBodyInTimeAndSizeCounts) {
    using std::chrono::milliseconds;
    // Each row's reply is fetched with a 300 ms and 1000-byte budget. Dripping 40 bytes at 25 ms
    // takes 1000 ms, and dripping the 40-byte raw reply at 20 ms takes 800 ms, so both run past
    // 300 ms. 1000 bytes is kept and 1001 is not.
    const struct {
        const char* name;
        Reply reply;
        std::size_t size;  // of the body kept; 0: none
    } rows[] = {
        {"small and quick", Reply::ok(testing::patternBytes(200), "text/javascript; charset=GBK"),
         200},
        {"exactly the size", Reply::okWithoutLength(testing::patternBytes(1000)), 1000},
        {"past the size", Reply::okWithoutLength(testing::patternBytes(1001)), 0},
        {"a drip that ends after the time",
         Reply::dripFeed(testing::patternBytes(40), milliseconds(25)), 0},
        {"headers dripped past the time",
         Reply::dripRaw("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", milliseconds(20)), 0},
        {"cut short by the server", Reply::dropAfter(testing::patternBytes(500), 100), 0},
        {"silent after a few bytes", Reply::stallAfter(testing::patternBytes(500), 100), 0},
        {"silent", Reply::silence(), 0},
    };
    // One server and one fetcher serve every row, each row installing its reply on "/su" before
    // fetching, so a failed row must not spoil the next.
    TestHttpServer server;
    WinInetFetcher fetcher;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.on("/su", row.reply);
        const Fetched fetched =
            fetcher.fetchWithin(server.url("/su?wd=a"), {milliseconds(300), 1000});
        EXPECT_EQ(fetched.body.size(), row.size);
        // Only the quick 200-byte row sends a Content-Type, and it must come back unchanged.
        if (row.size == 200) {
            EXPECT_EQ(fetched.contentType, "text/javascript; charset=GBK");
        }
    }
}

TEST(WinInetDownload, NothingListeningFails) {
    std::string address;
    {
        TestHttpServer closed;
        // The server is destroyed at the end of this block, so the address points at a port
        // nothing listens on.
        address = closed.url("/gone");
    }
    EXPECT_EQ(download(address).end, DownloadEnd::failed);
    // An ftp address is refused before any request as badAddress, unlike a redirect to ftp, which
    // ends as failed.
    EXPECT_EQ(download("ftp://127.0.0.1/").end, DownloadEnd::badAddress);
}

}  // namespace
}  // namespace sousuo::win32
