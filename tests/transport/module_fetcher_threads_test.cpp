// The download module loaded once by whichever of two threads downloading at the same moment
// comes first.

#include <gtest/gtest.h>

#include <string>

#include "fetch_together.h"
#include "test_http_server.h"
#include "transport/module_fetcher.h"

namespace sousuo {
namespace {

using testing::Reply;
using testing::TestHttpServer;

TEST(ModuleFetcher, ThreadsDownloadingAtTheSameMomentLoadTheModuleOnceAndGetTheirBodies) {
    TestHttpServer server;
    server.on("/sousuo/sousuo1.jpg", Reply::ok(std::string(30000, 'w')).heldUntilRequests(2));
    server.on("/sousuo/AD.txt", Reply::ok("caption#WZ:https://example.org").heldUntilRequests(2));

    ModuleFetcher fetcher(SOUSUO_FETCH_MODULE_PATH);
    const auto [windowBody, workerBody] = testing::fetchTogether(
        fetcher, server.url("/sousuo/sousuo1.jpg"), server.url("/sousuo/AD.txt"));

    EXPECT_EQ(windowBody, Bytes(30000, 'w'));
    EXPECT_EQ(workerBody, bytesOf("caption#WZ:https://example.org"));
    EXPECT_TRUE(fetcher.load());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].requestLine.substr(0, 4), "GET ");

    // A failure comes back as the empty buffer, as from fetchRemoteFile itself.
    server.on("/missing", Reply::status(404, ""));
    EXPECT_TRUE(fetcher.fetch(server.url("/missing")).empty());
    EXPECT_TRUE(fetcher.fetch("").empty());
}

}  // namespace
}  // namespace sousuo
