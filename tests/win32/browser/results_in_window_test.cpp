// The results browser inside the strip's window: created by the first search, placed over its
// host, its events delivered to the program's event sink.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "message_pump.h"
#include "test_http_server.h"
#include "win32/main_window.h"
#include "win32/win_desktop.h"

namespace sousuo::win32 {
namespace {

using testing::TestHttpServer;

// Each test gets a fresh window whose event sink appends every event and its text to events_, with
// a desktop bound to it. The members are destroyed in reverse order, so desktop_ goes first and
// window_ goes before events_ and server_, which its sink and search address rely on.
class ResultsInWindowTest : public ::testing::Test {
protected:
    // OLE is set up once for the whole suite, on the thread that runs the tests and pumps their
    // messages.
    static void SetUpTestSuite() { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override {
        // The search address prefix comes from the loopback server, so every search the window
        // makes is sent there.
        window_ = std::make_unique<MainWindow>(
            [this](Event event, const EventArgs& args) { events_.emplace_back(event, args.text); },
            server_.url("/baidu?&ie=utf-8&word="));
        ASSERT_TRUE(window_->alive());
        desktop_.bind(*window_);
    }

    // Counts how many recorded events match, ignoring their text. For example, two status texts
    // and one completion give 1 for browserNavigateComplete.
    int count(Event event) const {
        int found = 0;
        for (const auto& [seen, text] : events_) found += seen == event ? 1 : 0;
        return found;
    }

    TestHttpServer server_;
    std::vector<std::pair<Event, Text>> events_;
    std::unique_ptr<MainWindow> window_;
    WinDesktop desktop_{[](int) {}};
};

TEST_F(ResultsInWindowTest, FirstSearchCreatesTheControlOverItsHost) {
    // The host window exists before any search, but the control inside it does not until the first
    // navigation.
    const HWND host = window_->windowOf(Control::resultsBrowser);
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(window_->results()->created());
    // The host is borderless at 4,33 and 1136 by 528, so its child control should fill it exactly.
    // The check at the end of this test measures that.
    EXPECT_EQ(window_->controlPlace(Control::resultsBrowser), (Point{4, 33}));
    EXPECT_EQ(window_->controlSize(Control::resultsBrowser), (Size{1136, 528}));
    EXPECT_EQ(GetWindowLongW(host, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongW(host, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0);

    const std::string target = "/baidu?&ie=utf-8&word=%E6%90%9C";
    desktop_.navigateBrowser(server_.url(target), NavigationOrigin::user);
    // The control reports through this thread's messages, so the test dispatches them until the
    // first completion arrives.
    ASSERT_TRUE(pumpUntil([&] { return count(Event::browserNavigateComplete) > 0; }));
    EXPECT_TRUE(window_->results()->created());
    ASSERT_FALSE(server_.requests().empty());
    EXPECT_EQ(server_.requests().front().target, target);
    EXPECT_GT(count(Event::browserStatusText), 0);
    EXPECT_EQ(count(Event::browserNewWindow), 0);

    RECT area{};
    // The host's first child is the control's own window.
    GetWindowRect(GetWindow(host, GW_CHILD), &area);
    EXPECT_EQ(area.right - area.left, 1136);
    EXPECT_EQ(area.bottom - area.top, 528);
}

TEST_F(ResultsInWindowTest, WindowGoesWithItsBrowser) {
    desktop_.navigateBrowser(server_.url("/first"), NavigationOrigin::user);
    ASSERT_TRUE(pumpUntil([&] { return count(Event::browserNavigateComplete) > 0; }));
    // After destroy, results() is null and a later navigation must neither crash nor reach the
    // server.
    window_->destroy();
    EXPECT_FALSE(window_->alive());
    EXPECT_EQ(window_->results(), nullptr);
    desktop_.navigateBrowser(server_.url("/after"), NavigationOrigin::user);  // ignored, no crash
    pumpUntil([] { return true; });
    for (const auto& request : server_.requests()) EXPECT_NE(request.target, "/after");
}

}  // namespace
}  // namespace sousuo::win32
