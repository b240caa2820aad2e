// The start-up worker on threads of its own: off the calling thread, through the fetcher it
// opens, and beside searches on the window thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "fake_window.h"
#include "remote/startup_content_loader.h"
#include "search/results_browser.h"
#include "search/search_command.h"
#include "test_http_server.h"
#include "transport/curl_fetcher.h"

namespace sousuo {
namespace {

using testing::EventLog;
using testing::FakeApp;
using testing::Reply;
using testing::TestHttpServer;

// Records which threads downloaded, and downloads through the app's fake fetcher.
class ThreadRecordingFetcher : public Fetcher {
public:
    FakeApp* app = nullptr;
    Bytes fetch(const Text& address) override {
        {
            const std::lock_guard lock(mutex_);
            threads_.insert(std::this_thread::get_id());
        }
        return app->fetcher.fetch(address);
    }
    std::set<std::thread::id> threads() const {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(StartStartupWorker, RunsTheLoaderOffTheCallingThread) {
    ThreadRecordingFetcher fetcher;
    FakeApp app(fetcher);
    fetcher.app = &app;
    startStartupWorker(app.context);
    // A dead server ends in the forced update: "end 0" is the worker's last action.
    ASSERT_TRUE(waitFor([&] { return !app.log.matching("end 0").empty(); }))
        << "the worker did not finish";
    EXPECT_EQ(app.log.matching("fetch ").size(), 7u);
    const auto threads = fetcher.threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

// The worker downloads through the fetcher that openStartupFetcher gives it (the helper process in
// the program) and ends it when it is done; the window's fetcher is not used.
TEST(StartStartupWorker, DownloadsThroughTheFetcherItOpensAndEndsItWhenDone) {
    class OwnFetcher : public Fetcher {
    public:
        OwnFetcher(EventLog& log, std::atomic<bool>& ended) : log_(log), ended_(ended) {}
        ~OwnFetcher() override { ended_ = true; }
        Bytes fetch(const Text& address) override {
            log_.add("own fetch " + address);
            return {};
        }

    private:
        EventLog& log_;
        std::atomic<bool>& ended_;
    };

    FakeApp app;
    std::atomic<bool> ended{false};
    app.context.openStartupFetcher = [&]() -> std::unique_ptr<Fetcher> {
        return std::make_unique<OwnFetcher>(app.log, ended);
    };
    startStartupWorker(app.context);
    ASSERT_TRUE(waitFor([&] { return ended.load(); })) << "the worker did not end its fetcher";
    EXPECT_EQ(app.log.matching("own fetch ").size(), 7u);
    EXPECT_TRUE(app.log.matching("fetch ").empty());
    EXPECT_EQ(app.log.matching("end 0").size(), 1u);
}

// The worker and the window thread download through the shared agent and write searchButton's
// picture at the same time; under ThreadSanitizer this shows that nothing of ours is shared
// without synchronisation. Whichever write comes last stays.
TEST(StartupContentLoader, RunsBesideSearchesOnTheWindowThread) {
    TestHttpServer server;
    server.on("/sousuo/sousuo1.jpg", Reply::ok("busy"));
    server.on("/sousuo/sousuo2.jpg", Reply::ok("normal"));
    server.on("/sousuo/AD.txt", Reply::ok("news#WZ:http://x.test/"));
    server.on("/sousuo/banben.txt", Reply::ok("1.0"));

    CurlFetcher fetcher;
    FakeApp app(fetcher, server.url());
    AppContext& context = app.context;
    app.window.set(Control::queryEdit, prop::text, Text("abc"));

    std::thread worker([&context] { startupContentLoader(context, context.fetcher); });
    for (int i = 0; i < 20; ++i) {
        runSearch(context);
        onBrowserStatusText(context, "http://a.test/");
        onBrowserNavigateComplete(context);
    }
    worker.join();

    const Bytes picture = app.window.getBytes(Control::searchButton, prop::picture);
    EXPECT_TRUE(picture == bytesOf("normal") || picture == bytesOf("busy"));
    EXPECT_EQ(app.log.matching("write searchButton.10=6 bytes").size(), 21u);
    EXPECT_EQ(app.desktop.navigations.size(), 20u);
    EXPECT_EQ(context.texts.bannerLink(), "http://x.test/");
    EXPECT_TRUE(app.desktop.endCodes.empty());
}

}  // namespace
}  // namespace sousuo
