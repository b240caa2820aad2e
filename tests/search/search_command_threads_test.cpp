// The search command with the search button's pictures downloading on their own thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charset.h"
#include "fake_window.h"
#include "gated_fetcher.h"
#include "remote/picture_download_thread.h"
#include "search/results_browser.h"
#include "search/search_command.h"
#include "wait_for.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::GatedFetcher;
using testing::TestContentBase;
using testing::TestSearchPrefix;

// Logged when the gated server is asked for the busy picture, before it lets the bytes out.
const std::string BusyFetch = std::string("fetch ") + TestContentBase + "/sousuo/sousuo1.jpg";

// With the pictures downloading on their own thread against a server that holds them.
class SearchCommandThread : public ::testing::Test {
protected:
    // context_ routes pictures through the download thread; copying the FakeApp context's
    // addresses keeps the same search prefix and content base.
    SearchCommandThread() {
        context_.addresses = app_.context.addresses;
        app_.window.setHandle(Control::queryEdit, 4242);
        pictureServer_.serve(busy_, Bytes{1, 2, 3});
        pictureServer_.serve(normal_, Bytes{4, 5});
    }
    // Opening every gate lets the thread finish any fetch it is holding before the thread and the
    // server are destroyed.
    ~SearchCommandThread() override { pictureServer_.openAll(); }

    const Text busy_ = Text(TestContentBase) + "/sousuo/sousuo1.jpg";
    const Text normal_ = Text(TestContentBase) + "/sousuo/sousuo2.jpg";
    FakeApp app_;
    // Declaration order is construction order: the server needs the log, the thread needs the
    // server and window, and context_ needs the thread.
    GatedFetcher pictureServer_{app_.log};
    PictureDownloadThread pictures_{pictureServer_, app_.window};
    AppContext context_{app_.window, app_.desktop, app_.fetcher, pictures_};
};

// Both pictures are held by the server, yet runSearch returns with its last action logged and
// nothing yet written to the button.
TEST_F(SearchCommandThread, SearchesWithoutWaitingForTheBusyPicture) {
    const struct {
        Text query;
        std::string lastAction;
    } cases[] = {
        {"abc", std::string("navigate ") + TestSearchPrefix + "%61%62%63"},
        {"", "tip 4242 " + fromUtf8("对不起，暂不支持搜索空内容哦")},
    };
    for (const auto& c : cases) {
        app_.window.set(Control::queryEdit, prop::text, c.query);
        // Clearing after typing leaves only what this one search logs.
        app_.log.clear();
        runSearch(context_);  // returns while the busy picture is held
        EXPECT_EQ(app_.log.actions().back(), c.lastAction) << c.query;
        EXPECT_TRUE(app_.log.matching("write searchButton").empty()) << c.query;
    }
}

TEST_F(SearchCommandThread, PicturesGoUpAsTheyArriveInTheOrderAsked) {
    app_.window.set(Control::queryEdit, prop::text, Text("abc"));
    runSearch(context_);
    // Waiting for the busy fetch first makes the navigation's normal picture the second request.
    ASSERT_TRUE(testing::waitFor([&] { return !app_.log.matching(BusyFetch).empty(); }));
    onBrowserNavigateComplete(context_);
    // The normal picture would be ready first; it still goes up after the busy one.
    pictureServer_.open(normal_);
    // The normal picture is released first, yet the writes come busy (3 bytes) then normal (2
    // bytes), and the button ends holding 4, 5.
    pictureServer_.open(busy_);
    ASSERT_TRUE(
        testing::waitFor([&] { return app_.log.matching("write searchButton.10").size() == 2; }));
    EXPECT_EQ(app_.log.matching("write searchButton.10"),
              (std::vector<std::string>{"write searchButton.10=3 bytes",
                                        "write searchButton.10=2 bytes"}));
    EXPECT_EQ(app_.window.getBytes(Control::searchButton, prop::picture), (Bytes{4, 5}));
}

}  // namespace
}  // namespace sousuo
