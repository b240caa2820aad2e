// Which of the control's events reach which handler, and what the host answers through their
// out-arguments, driven with plain event values.

#include "win32/browser/browser_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sousuo::win32 {
namespace {

// Records every handler call as "status:<text>", "newWindow" or "complete".
struct Recorder {
    std::vector<std::string> calls;

    BrowserHandlers handlers() {
        return {
            .statusText =
                [this](std::wstring_view text) {
                    calls.push_back("status:" + std::string(text.begin(), text.end()));
                },
            .newWindow = [this] { calls.emplace_back("newWindow"); },
            .navigateComplete = [this] { calls.emplace_back("complete"); },
        };
    }
};

TEST(BrowserEvents, EachEventRunsItsHandlerWithItsAnswer) {
    struct Case {
        long dispatchId;
        const wchar_t* text;
        std::vector<std::string> calls;
        bool handled;
        bool offerOwnBrowser;
        bool cancel;
    };
    const Case cases[] = {
        {browser_event::StatusTextChange,
         L"http://127.0.0.1/a?b",
         {"status:http://127.0.0.1/a?b"},
         true,
         false,
         false},
        {browser_event::StatusTextChange, L"", {"status:"}, true, false, false},
        // Refused and answered with the control itself; the handler then navigates the view.
        {browser_event::NewWindow2, L"ignored", {"newWindow"}, true, true, true},
        // The address of a completion is not used.
        {browser_event::NavigateComplete2, L"http://127.0.0.1/", {"complete"}, true, false, false},
        // A failed navigation counts as completed, and its error page is not cancelled.
        {browser_event::NavigateError, L"http://127.0.0.1/", {"complete"}, true, false, false},
        // The control's other events, and the ambient properties it asks its site for.
        {250 /* BeforeNavigate2 */, L"http://127.0.0.1/", {}, false, false, false},
        {259 /* DocumentComplete */, L"http://127.0.0.1/", {}, false, false, false},
        {113 /* TitleChange */, L"title", {}, false, false, false},
        {253 /* OnQuit */, L"", {}, false, false, false},
        {-5512 /* ambient download control */, L"", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispatchId);
        Recorder recorder;
        dispatchBrowserEvent(recorder.handlers(), c.dispatchId, c.text);
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(handlesBrowserEvent(c.dispatchId), c.handled);
        const BrowserEventAnswer answer = browserEventAnswer(c.dispatchId);
        EXPECT_EQ(answer.offerOwnBrowser, c.offerOwnBrowser);
        EXPECT_EQ(answer.cancel, c.cancel);
    }
}

TEST(BrowserEvents, MissingHandlersAreSkipped) {
    for (const long id : {browser_event::StatusTextChange, browser_event::NewWindow2,
                          browser_event::NavigateComplete2, browser_event::NavigateError}) {
        dispatchBrowserEvent(BrowserHandlers{}, id, L"text");
    }
}

}  // namespace
}  // namespace sousuo::win32
