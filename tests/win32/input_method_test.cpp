// The query field's input method follows the strip: a move or a change of size tells it where
// the caret now is, so its composition and candidate windows come up beside the caret.

#include "win32/windows_api.h"
// clang-format off
#include <imm.h>
// clang-format on

#include <gtest/gtest.h>

#include "win32/main_window.h"

namespace sousuo::win32 {
namespace {

TEST(QueryFieldInputMethod, MovesAndChangesOfSizeTellItTheCaretsPlace) {
    MainWindow window([](Event, const EventArgs&) {}, "");
    ASSERT_TRUE(window.alive());
    window.show();
    const HWND edit = window.windowOf(Control::queryEdit);
    ASSERT_EQ(GetFocus(), edit);
    SetWindowTextW(edit, L"abc");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    const HIMC context = ImmGetContext(edit);
    ASSERT_NE(context, nullptr);

    struct Change {
        const char* name;
        int left, top, width, height;
        UINT flags;
    };
    const Change changes[] = {
        {"moved", 300, 200, 0, 0, SWP_NOSIZE},
        {"grown", 0, 0, 1142, 567, SWP_NOMOVE},
        {"moved and shrunk", 20, 40, 455, 33, 0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A place the input method was told before the change.
        COMPOSITIONFORM stale{};
        stale.dwStyle = CFS_POINT;
        stale.ptCurrentPos = POINT{-50, -50};
        ImmSetCompositionWindow(context, &stale);
        SetWindowPos(window.window(), nullptr, change.left, change.top, change.width, change.height,
                     change.flags | SWP_NOZORDER | SWP_NOACTIVATE);

        POINT caret{};
        ASSERT_TRUE(GetCaretPos(&caret));
        COMPOSITIONFORM composition{};
        ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
        EXPECT_EQ(composition.dwStyle, static_cast<DWORD>(CFS_POINT));
        EXPECT_EQ(composition.ptCurrentPos.x, caret.x);
        EXPECT_EQ(composition.ptCurrentPos.y, caret.y);
        CANDIDATEFORM candidates{};
        ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidates));
        EXPECT_EQ(candidates.dwStyle, static_cast<DWORD>(CFS_CANDIDATEPOS));
        EXPECT_EQ(candidates.ptCurrentPos.x, caret.x);
        EXPECT_GT(candidates.ptCurrentPos.y, caret.y);  // below the line
    }
    ImmReleaseContext(edit, context);
    window.destroy();
    // The window's end asked the thread's loop to end: not a question for the next test.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

}  // namespace
}  // namespace sousuo::win32
