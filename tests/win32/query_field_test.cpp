// The query field tells the program that a search is coming: when the focus arrives in it, when
// the pointer arrives over it (once until the pointer has left), and on a key in it.

#include <gtest/gtest.h>

#include <vector>

#include "win32/main_window.h"

namespace sousuo::win32 {
namespace {

TEST(QueryField, FocusPointerAndKeysTellThatASearchIsComing) {
    std::vector<Event> events;
    MainWindow window([&events](Event event, const EventArgs&) { events.push_back(event); }, "");
    ASSERT_TRUE(window.alive());
    const HWND edit = window.windowOf(Control::queryEdit);
    const auto comings = [&events] {
        int count = 0;
        for (const Event event : events) count += event == Event::searchComing ? 1 : 0;
        return count;
    };

    window.show();
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_EQ(comings(), 1) << "the focus arriving";
    SetFocus(window.windowOf(Control::toolbarGroup));
    SetFocus(edit);
    EXPECT_EQ(comings(), 2) << "the focus coming back";

    // Straight to the field, without the message loop: the system's word that the pointer has
    // left is the only leave.
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(9, 6));
    EXPECT_EQ(comings(), 3) << "the pointer arriving, and moving on within the field";
    SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(comings(), 4) << "the pointer back after it left";

    events.clear();
    SendMessageW(edit, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(events, (std::vector<Event>{Event::searchComing, Event::queryKeyDown}));
}

}  // namespace
}  // namespace sousuo::win32
