#include "search/results_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_window.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::TestContentBase;

TEST(ResultsBrowser, NewWindowOpensTheLastOfQuickStatusTexts) {
    FakeApp app;
    onBrowserStatusText(app.context, "http://a.test/one");
    onBrowserStatusText(app.context, "http://a.test/two");
    onBrowserStatusText(app.context, "");
    onBrowserStatusText(app.context, "http://a.test/three");
    EXPECT_EQ(app.context.texts.lastStatusText, "http://a.test/three");
    onBrowserNewWindow(app.context, "", true);
    // A script's window.open with the pointer off every link goes to whatever came last.
    onBrowserStatusText(app.context, "");
    onBrowserNewWindow(app.context, "", true);
    EXPECT_EQ(app.desktop.navigations, (std::vector<Text>{"http://a.test/three", ""}));
}

// A new window opens the address the page asked for when it is a web address (a link followed
// from the keyboard leaves the status text at the last hovered link), otherwise the status text
// (a script's window.open with the pointer on a link), and only what is a web address: the page
// decides both. Only a window the user asked for opens, never one a script opens on its own (each
// load opening the next), and it opens as a navigation of the page, which the results view counts
// with the one that showed the page.
TEST(ResultsBrowser, NewWindowOpensTheRequestedWebAddressElseTheStatusTextWhenTheUserAsked) {
    const struct {
        Text statusText;  // none shown yet when empty
        Text requested;
        bool byUser;
        std::vector<Text> navigations;
    } rows[] = {
        {"", "", true, {""}},
        {"http://a.test/page", "", true, {"http://a.test/page"}},
        {"HTTPS://a.test/page", "", true, {"HTTPS://a.test/page"}},
        {"file:///etc/passwd", "", true, {}},
        {"javascript:alert(1)", "", true, {}},
        {"data:text/html,<b>x</b>", "", true, {}},
        {"about:blank", "", true, {}},
        {"sousuo-custom://x", "", true, {}},
        {"  http://a.test/", "", true, {}},
        {"http", "", true, {}},
        {"\xD5\xFD\xD4\xDA\xB4\xF2\xBF\xAA", "", true, {}},  // a loading message
        {"http://a.test/hovered", "https://a.test/focused", true, {"https://a.test/focused"}},
        {"", "HTTP://a.test/x", true, {"HTTP://a.test/x"}},
        {"http://a.test/hovered", "http://a.test/hovered", true, {"http://a.test/hovered"}},
        // A script's window with no address, or one the view must not open: the status text.
        {"http://a.test/hovered", "about:blank", true, {"http://a.test/hovered"}},
        {"http://a.test/hovered", "", true, {"http://a.test/hovered"}},
        {"", "about:blank", true, {""}},
        {"http://a.test/hovered", "javascript:alert(1)", true, {"http://a.test/hovered"}},
        {"file:///etc/passwd", "file:///etc/passwd", true, {}},
        {"data:text/html,x", "data:text/html,x", true, {}},
        {"http://a.test/hovered", "http://a.test/new", false, {}},
        {"http://a.test/hovered", "", false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.statusText + " | " + row.requested +
                     (row.byUser ? " by the user" : " by a script"));
        FakeApp app;
        if (!row.statusText.empty()) onBrowserStatusText(app.context, row.statusText);
        onBrowserNewWindow(app.context, row.requested, row.byUser);
        EXPECT_EQ(app.desktop.navigations, row.navigations);
        EXPECT_EQ(app.desktop.navigationOrigins,
                  std::vector<NavigationOrigin>(row.navigations.size(), NavigationOrigin::page));
        EXPECT_EQ(app.context.texts.lastStatusText, row.statusText);
    }
}

// The frames of a page complete navigations at whatever rate the page likes: the normal picture
// is downloaded when the button was last given another (the busy picture of a search), once.
TEST(ResultsBrowser, CompletedNavigationsDownloadTheNormalPictureOncePerChangeOfPicture) {
    FakeApp app;
    const Text normal = Text(TestContentBase) + "/sousuo/sousuo2.jpg";
    const Text busy = Text(TestContentBase) + "/sousuo/sousuo1.jpg";
    app.fetcher.serve(normal, Bytes{9, 8});
    app.fetcher.serve(busy, Bytes{7});
    for (int search = 0; search < 2; ++search) {
        app.context.pictures.showPicture(Control::searchButton, busy);
        for (int frame = 0; frame < 5; ++frame) onBrowserNavigateComplete(app.context);
    }
    const std::vector<std::string> oneSearch{
        "fetch " + busy,
        "write searchButton.10=1 bytes",
        "fetch " + normal,
        "write searchButton.10=2 bytes",
    };
    std::vector<std::string> twoSearches = oneSearch;
    twoSearches.insert(twoSearches.end(), oneSearch.begin(), oneSearch.end());
    EXPECT_EQ(app.log.entries(), twoSearches);
    EXPECT_EQ(app.window.getBytes(Control::searchButton, prop::picture), (Bytes{9, 8}));
}

// A failed download leaves the button bare until its next change of picture.
TEST(ResultsBrowser, AFailedNormalPictureIsAskedForAgainOnlyAfterTheNextBusyPicture) {
    FakeApp app;
    const Text normal = Text(TestContentBase) + "/sousuo/sousuo2.jpg";
    onBrowserNavigateComplete(app.context);  // server not there yet: the empty picture
    app.fetcher.serve(normal, Bytes{9, 8});
    onBrowserNavigateComplete(app.context);
    EXPECT_EQ(app.log.matching("fetch ").size(), 1u);
    app.context.pictures.showPicture(Control::searchButton, Text(TestContentBase) + "/busy.jpg");
    onBrowserNavigateComplete(app.context);
    EXPECT_EQ(app.log.matching("fetch " + normal).size(), 2u);
    EXPECT_EQ(app.window.getBytes(Control::searchButton, prop::picture), (Bytes{9, 8}));
}

}  // namespace
}  // namespace sousuo
