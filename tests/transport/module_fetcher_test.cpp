// The program downloads through its download module: loaded once on the first download, by
// whichever thread comes first, and failing soft when the module is missing or not ours.

#include "transport/module_fetcher.h"

#include <gtest/gtest.h>

#include <string>

#include "fetch_together.h"
#include "test_http_server.h"

namespace sousuo {
namespace {

using testing::Reply;
using testing::TestHttpServer;

TEST(ModuleFetcher, WithoutAUsableModuleEveryDownloadFailsAndNothingIsRequested) {
    TestHttpServer server;
    server.on("/sousuo/AD.txt", Reply::ok("caption"));
    const std::string notAModule = __FILE__;  // a C++ source file, not a shared object
    for (const std::string& path :
         {std::string("/nonexistent/libsousuo-fetch.so"), notAModule, std::string()}) {
        SCOPED_TRACE(path);
        ModuleFetcher fetcher(path);
        EXPECT_TRUE(fetcher.fetch(server.url("/sousuo/AD.txt")).empty());
        EXPECT_FALSE(fetcher.load());
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace sousuo
