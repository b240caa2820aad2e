// A request's own budget of time and size (the suggestions' answers): the fetchers the program
// downloads through end the transfer at it, and only a body read whole within it counts; a
// fetcher that cannot stop early keeps the body only when it kept the budget.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/fetcher.h"
#include "test_http_server.h"
#include "transport/curl_fetcher.h"
#include "transport/fetch_remote_file.h"
#include "transport/module_fetcher.h"

namespace sousuo {
namespace {

using std::chrono::milliseconds;
using testing::patternBytes;
using testing::Reply;
using testing::TestHttpServer;

// Downloads as the program does, with the interface's own budget check after the download.
class PlainFetcher : public Fetcher {
public:
    Bytes fetch(const Text& address) override { return fetchRemoteFile(address); }
};

constexpr FetchBudget Budget{milliseconds(300), 1000};

TEST(FetchBudget, OnlyAWholeBodyWithinTheTimeAndSizeCounts) {
    const struct {
        const char* name;
        Reply reply;
        std::size_t size;  // of the body kept; 0: none
        // The server never ends, or cuts the body short: only a fetcher that watches the transfer
        // can tell.
        bool transferOnly;
    } rows[] = {
        {"small and quick", Reply::ok(patternBytes(200), "text/javascript; charset=GBK"), 200,
         false},
        {"exactly the size", Reply::okWithoutLength(patternBytes(1000)), 1000, false},
        {"past the size", Reply::okWithoutLength(patternBytes(1001)), 0, false},
        {"past the size under a small length",
         Reply::raw("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + patternBytes(5000)), 0,
         false},
        {"a drip that ends after the time", Reply::dripFeed(patternBytes(40), milliseconds(25)), 0,
         false},
        {"headers dripped past the time",
         Reply::dripRaw("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", milliseconds(20)), 0,
         false},
        {"cut short by the server", Reply::dropAfter(patternBytes(500), 100), 0, true},
        {"silent after a few bytes", Reply::stallAfter(patternBytes(500), 100), 0, true},
        {"silent", Reply::silence(), 0, true},
    };
    CurlFetcher curl;
    ModuleFetcher module(SOUSUO_FETCH_MODULE_PATH);
    PlainFetcher plain;
    const struct {
        const char* name;
        Fetcher& fetcher;
        bool watchesTransfer;
    } fetchers[] = {{"curl", curl, true}, {"module", module, true}, {"default", plain, false}};
    TestHttpServer server;
    for (const auto& fetcher : fetchers) {
        for (const auto& row : rows) {
            if (row.transferOnly && !fetcher.watchesTransfer) continue;
            SCOPED_TRACE(std::string(fetcher.name) + ": " + row.name);
            server.on("/su", row.reply);
            const Fetched fetched = fetcher.fetcher.fetchWithin(server.url("/su?wd=a"), Budget);
            EXPECT_EQ(fetched.body.size(), row.size);
            if (row.size > 0 && fetcher.watchesTransfer) {
                EXPECT_EQ(fetched.contentType, row.size == 200 ? "text/javascript; charset=GBK"
                                                               : "application/octet-stream");
            }
        }
    }
}

}  // namespace
}  // namespace sousuo
