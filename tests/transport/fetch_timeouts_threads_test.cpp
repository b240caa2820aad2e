// Fetches from two threads against servers that stall: the time-outs give each thread back.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "core/fetch_limits.h"
#include "test_http_server.h"
#include "transport/fetch_remote_file.h"

namespace sousuo {
namespace {

using testing::patternBytes;
using testing::Reply;
using testing::TestHttpServer;

// The time-outs are what end these fetches: the servers never close on their own. The test only
// asserts that each call comes back, well before its own watchdog, with what had arrived.
TEST(FetchTimeouts, StalledServersReleaseTheCallingThread) {
    constexpr auto Watchdog = std::chrono::seconds(30);
    static_assert(Watchdog > 2 * (fetch_limits::ConnectTimeout + fetch_limits::StallTimeout));
    std::optional<TestHttpServer> server(std::in_place);
    server->on("/silent", Reply::silence());
    server->on("/stalls", Reply::stallAfter(patternBytes(9000), 4000));

    auto silent = std::async(std::launch::async, fetchRemoteFileWithStatus, server->url("/silent"),
                             std::ref(processFetchAgentSlot()), FetchBounds{});
    auto stalls = std::async(std::launch::async, fetchRemoteFileWithStatus, server->url("/stalls"),
                             std::ref(processFetchAgentSlot()), FetchBounds{});
    const bool returned = silent.wait_for(Watchdog) == std::future_status::ready &&
                          stalls.wait_for(Watchdog) == std::future_status::ready;
    if (!returned) server.reset();  // closing the connections lets the fetches end
    ASSERT_TRUE(returned) << "a fetch was still held after the watchdog";

    const FetchResult silentResult = silent.get();
    EXPECT_TRUE(silentResult.body.empty());
    EXPECT_EQ(fetchStatusName(silentResult.status), std::string("timedOut")) << silentResult.error;

    const FetchResult stallsResult = stalls.get();
    EXPECT_TRUE(stallsResult.body == bytesOf(patternBytes(4000)));
    EXPECT_EQ(fetchStatusName(stallsResult.status), std::string("cutShort")) << stallsResult.error;
}

}  // namespace
}  // namespace sousuo
