#include "remote/startup_content_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_window.h"
#include "search/results_browser.h"
#include "search/search_command.h"
#include "test_http_server.h"
#include "transport/curl_fetcher.h"
#include "transport/helper_fetcher.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::Reply;
using testing::TestContentBase;
using testing::TestHttpServer;

const Text Base = TestContentBase;

void serveEverything(FakeApp& app) {
    app.fetcher.serve(Base + "/sousuo/sousuo2.jpg", Bytes(2, 0xAA));
    app.fetcher.serve(Base + "/sousuo/huanyuan.jpg", Bytes(3, 0xBB));
    app.fetcher.serve(Base + "/sousuo/guanbi.jpg", Bytes(4, 0xCC));
    app.fetcher.serve(Base + "/sousuo/AD.txt", bytesOf("news#WZ:http://x.test/"));
    app.fetcher.serve(Base + "/sousuo/banben.txt", bytesOf("1.0"));
}

const std::vector<std::string> DisplayModes{
    "write searchButton.11=1",
    "write resetButton.11=1",
    "write closeButton.11=1",
};

TEST(StartupContentLoader, SevenDownloadsAndTheirWritesInOrder) {
    const struct {
        const char* name;
        bool serverAnswers;
        std::vector<std::string> writes;  // of the three pictures and the banner, in order
        std::vector<std::string> end;     // after the seven downloads
    } rows[] = {
        {"ServerAnswers",
         true,
         {"write searchButton.10=2 bytes", "write resetButton.10=3 bytes",
          "write closeButton.10=4 bytes", "write bannerLabel.8=news"},
         {}},
        // A dead server still gets every write (of nothing), and its missing marker forces the
        // update.
        {"ServerIsDead",
         false,
         {"write searchButton.10=0 bytes", "write resetButton.10=0 bytes",
          "write closeButton.10=0 bytes", "write bannerLabel.8="},
         {"message-box |", "open " + Base, "end 0"}},
    };
    for (const auto& row : rows) {
        FakeApp app;
        if (row.serverAnswers) serveEverything(app);
        startupContentLoader(app.context, app.fetcher);
        std::vector<std::string> expected = DisplayModes;
        expected.insert(expected.end(), {
                                            "fetch " + Base + "/sousuo/sousuo2.jpg",
                                            row.writes[0],
                                            "fetch " + Base + "/sousuo/huanyuan.jpg",
                                            row.writes[1],
                                            "fetch " + Base + "/sousuo/guanbi.jpg",
                                            row.writes[2],
                                            "fetch " + Base + "/sousuo/AD.txt",
                                            row.writes[3],
                                            "fetch " + Base + "/sousuo/banben.txt",
                                            "fetch " + Base + "/sousuo/xxnr.txt",
                                            "fetch " + Base + "/sousuo/xxbt.txt",
                                        });
        expected.insert(expected.end(), row.end.begin(), row.end.end());
        EXPECT_EQ(app.log.actions(), expected) << row.name;
        if (row.serverAnswers) {
            EXPECT_EQ(app.window.getBytes(Control::closeButton, prop::picture), Bytes(4, 0xCC));
            EXPECT_EQ(app.context.texts.bannerLink(), "http://x.test/");
        }
    }
}

TEST(StartupContentLoader, SevenRequestsReachTheServerInOrder) {
    TestHttpServer server;
    server.on("/sousuo/sousuo2.jpg", Reply::ok("search picture"));
    server.on("/sousuo/huanyuan.jpg", Reply::ok("reset picture"));
    // guanbi.jpg is not there: its 404 page is written as it came, and the worker goes on.
    server.on("/sousuo/AD.txt", Reply::ok("\xD0\xC2#WZ:http://x.test/"));
    server.on("/sousuo/banben.txt", Reply::ok("1.0"));

    CurlFetcher fetcher;
    FakeApp app(fetcher, server.url());
    // Through the download helper, as the program's worker downloads.
    HelperFetcher helper(SOUSUO_FETCH_HELPER_PATH, fetcher);
    startupContentLoader(app.context, helper);
    EXPECT_GT(helper.helperProcess(), 0);

    EXPECT_EQ(server.targets(), (std::vector<std::string>{
                                    "/sousuo/sousuo2.jpg",
                                    "/sousuo/huanyuan.jpg",
                                    "/sousuo/guanbi.jpg",
                                    "/sousuo/AD.txt",
                                    "/sousuo/banben.txt",
                                    "/sousuo/xxnr.txt",
                                    "/sousuo/xxbt.txt",
                                }));
    EXPECT_EQ(app.window.getBytes(Control::searchButton, prop::picture), bytesOf("search picture"));
    EXPECT_EQ(app.window.getBytes(Control::resetButton, prop::picture), bytesOf("reset picture"));
    const Bytes closePicture = app.window.getBytes(Control::closeButton, prop::picture);
    EXPECT_NE(std::string(closePicture.begin(), closePicture.end()).find("<"), std::string::npos);
    EXPECT_EQ(app.window.getText(Control::bannerLabel, prop::caption), "\xD0\xC2");
    EXPECT_EQ(app.context.texts.bannerLink(), "http://x.test/");
    EXPECT_TRUE(app.desktop.endCodes.empty());
}

// Downloads through the app's fake fetcher and closes the window while one download is under way.
class ClosingFetcher : public Fetcher {
public:
    FakeApp* app = nullptr;
    Text closeDuring;
    Bytes fetch(const Text& address) override {
        Bytes body = app->fetcher.fetch(address);
        if (address == closeDuring) app->context.endInProgress = 1;
        return body;
    }
};

TEST(StartupContentLoader, StopsWithoutFurtherWritesOnceTheProgramIsEnding) {
    const std::string paths[] = {"/sousuo/sousuo2.jpg", "/sousuo/guanbi.jpg", "/sousuo/AD.txt",
                                 "/sousuo/banben.txt", "/sousuo/xxbt.txt"};
    for (const std::string& path : paths) {
        ClosingFetcher fetcher;
        FakeApp app(fetcher);
        fetcher.app = &app;
        fetcher.closeDuring = Base + path;
        startupContentLoader(app.context, app.context.fetcher);
        const auto seen = app.log.actions();
        EXPECT_EQ(seen.back(), "fetch " + Base + path) << "nothing after the download in hand";
        EXPECT_TRUE(app.desktop.endCodes.empty()) << path;
    }

    FakeApp ended;
    ended.context.endInProgress = 1;
    startupContentLoader(ended.context, ended.fetcher);
    EXPECT_TRUE(ended.log.entries().empty());
}

}  // namespace
}  // namespace sousuo
