// A window with one owner: destroyed when the owner goes or takes another, and never destroyed
// twice when the system took it along with the window it belongs to.

#include "win32/unique_window.h"

#include <gtest/gtest.h>

namespace sousuo::win32 {
namespace {

HWND newPopup(HWND owner) {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(UniqueWindow, DestroysItsWindowOnceWhoeverGoesFirst) {
    struct Case {
        const char* name;
        bool ownerWindowGoesFirst;  // the window the popup belongs to on the screen
        bool taken;                 // the owner takes another window instead of going
    };
    const Case cases[] = {
        {"the owner goes", false, false},
        {"the owner takes another", false, true},
        {"the system takes it along with its owner window", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND ownerWindow = newPopup(nullptr);
        ASSERT_NE(ownerWindow, nullptr);
        const HWND popup = newPopup(ownerWindow);
        ASSERT_NE(popup, nullptr);
        const HWND next = newPopup(nullptr);
        {
            UniqueWindow owner(popup);
            EXPECT_EQ(owner.get(), popup);
            if (c.ownerWindowGoesFirst) {
                DestroyWindow(ownerWindow);
                EXPECT_FALSE(IsWindow(popup));
                EXPECT_FALSE(owner);
            }
            if (c.taken) {
                owner.reset(next);
                EXPECT_FALSE(IsWindow(popup));
                EXPECT_EQ(owner.get(), next);
            }
        }
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(IsWindow(next) != FALSE, !c.taken) << "a window it did not hold stays";
        DestroyWindow(next);
        DestroyWindow(ownerWindow);
    }
}

}  // namespace
}  // namespace sousuo::win32
