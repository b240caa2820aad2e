/*
 * Checks runSearch against a FakeApp whose actions are logged in order. Every search first fetches
 * the busy picture and writes its bytes to the search button. A non-empty field then writes the
 * main window's two size values and navigates to the search prefix followed by the percent-encoded
 * query. An empty field instead shows a balloon tip on the query field's handle and writes no
 * size. The fixture serves the busy picture and gives the query field handle 4242, which the tip's
 * log line names.
 */
#include "search/search_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charset.h"
#include "fake_window.h"
#include "search/results_browser.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::TestContentBase;
using testing::TestSearchPrefix;

const std::string BusyFetch = std::string("fetch ") + TestContentBase + "/sousuo/sousuo1.jpg";
// The two entries every search begins with: the busy picture's fetch, then its three served bytes
// written to the button, which the log names searchButton.10.
const std::vector<std::string> BusyPicture = {BusyFetch, "write searchButton.10=3 bytes"};

class SearchCommand : public ::testing::Test {
protected:
    SearchCommand() { serveBusyPicture(app_); }
    static void serveBusyPicture(FakeApp& app) {
        app.fetcher.serve(Text(TestContentBase) + "/sousuo/sousuo1.jpg", Bytes{1, 2, 3});
        app.window.setHandle(Control::queryEdit, 4242);
    }
    void type(const Text& query) { app_.window.set(Control::queryEdit, prop::text, query); }

    FakeApp app_;
};

TEST_F(SearchCommand, BusyPictureFirstThenTheSizeAndTheQuerysAddressOrTheTipForNothing) {
    // searching(e) is the tail of a non-empty search: the size writes 1142 and 567, then the
    // navigation to the prefix followed by e.
    const auto searching = [](const std::string& encoded) {
        return std::vector<std::string>{"write mainWindow.2=1142", "write mainWindow.3=567",
                                        std::string("navigate ") + TestSearchPrefix + encoded};
    };
    struct Case {
        const char* name;
        Text query;
        std::vector<std::string> afterThePicture;
    };
    // The lone byte 0xFF converts to nothing, yet it still navigates with an empty query; only an
    // empty field gives the tip.
    const Case cases[] = {
        {"a query", "abc", searching("%61%62%63")},
        {"spaces are a query", "   ", searching("%20%20%20")},
        {"GB18030 goes as UTF-8", "\xD6\xD0", searching("%E4%B8%AD")},
        {"a query without a character still searches", "\xFF", searching("")},
        {"nothing: the tip alone, the strip stays small",
         "",
         {"tip-window balloon=1", "tip 4242 " + fromUtf8("对不起，暂不支持搜索空内容哦")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh app so its log starts empty, and serveBusyPicture repeats the
        // fixture's setup for it.
        FakeApp app;
        serveBusyPicture(app);
        app.window.set(Control::queryEdit, prop::text, c.query);
        runSearch(app.context);
        std::vector<std::string> expected = BusyPicture;
        expected.insert(expected.end(), c.afterThePicture.begin(), c.afterThePicture.end());
        EXPECT_EQ(app.log.actions(), expected);
        // Whichever way the search goes, the button ends up holding the served busy picture, 1, 2,
        // 3.
        EXPECT_EQ(app.window.getBytes(Control::searchButton, prop::picture), (Bytes{1, 2, 3}));
    }
}

// Two searches on one app: each navigation carries only its own encoding, and the size writes and
// busy fetch happen once per search, two of each.
TEST_F(SearchCommand, EverySearchSetsTheSizeAndNavigatesWithOnlyItsOwnQuery) {
    type("ab");
    runSearch(app_.context);
    type("\xD6\xD0");
    runSearch(app_.context);
    EXPECT_EQ(app_.desktop.navigations,
              (std::vector<Text>{std::string(TestSearchPrefix) + "%61%62",
                                 std::string(TestSearchPrefix) + "%E4%B8%AD"}));
    EXPECT_EQ(app_.log.matching("write mainWindow.2=1142").size(), 2u);
    EXPECT_EQ(app_.log.matching("write mainWindow.3=567").size(), 2u);
    EXPECT_EQ(app_.log.matching(BusyFetch).size(), 2u);
}

// With nothing served the busy fetch fails and the button is written with zero bytes, yet the
// navigation still goes out.
TEST_F(SearchCommand, DeadServerStillSearches) {
    FakeApp app;  // serves nothing
    app.window.set(Control::queryEdit, prop::text, Text("abc"));
    runSearch(app.context);
    EXPECT_EQ(app.log.matching("write searchButton.10").front(), "write searchButton.10=0 bytes");
    EXPECT_EQ(app.desktop.navigations,
              (std::vector<Text>{std::string(TestSearchPrefix) + "%61%62%63"}));
}

}  // namespace
}  // namespace sousuo
