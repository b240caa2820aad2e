// Which of the control's events reach which handler, and what the host answers through their
// out-arguments, driven with plain event values.

#include "win32/browser/browser_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sousuo::win32 {
namespace {

// Records every handler call as "status:<text>", "newWindow:<address>" (a window the user asked
// for), "scriptWindow:<address>", "complete" or "failed:<address>".
struct Recorder {
    std::vector<std::string> calls;

    static std::string narrowed(std::wstring_view text) { return {text.begin(), text.end()}; }

    BrowserHandlers handlers() {
        return {
            .statusText =
                [this](std::wstring_view text) { calls.push_back("status:" + narrowed(text)); },
            .newWindow =
                [this](std::wstring_view address, bool byUser) {
                    calls.push_back((byUser ? "newWindow:" : "scriptWindow:") + narrowed(address));
                },
            .navigateComplete = [this] { calls.emplace_back("complete"); },
            .navigateFailed =
                [this](std::wstring_view address) {
                    calls.push_back("failed:" + narrowed(address));
                },
            .dropped = {},
        };
    }
};

TEST(BrowserEvents, EachEventRunsItsHandlerWithItsAnswer) {
    struct Case {
        long dispatchId;
        BrowserEventArguments arguments;
        std::vector<std::string> calls;
        bool handled;
        bool offerOwnBrowser;
        bool cancel;
    };
    const Case cases[] = {
        {browser_event::StatusTextChange,
         {L"http://127.0.0.1/a?b"},
         {"status:http://127.0.0.1/a?b"},
         true,
         false,
         false},
        {browser_event::StatusTextChange, {L""}, {"status:"}, true, false, false},
        // Refused and answered with the control itself; the handler then navigates the view,
        // to the address the request carries when it has one, when the user asked for it.
        {browser_event::NewWindow3,
         {L"https://127.0.0.1/new", false, NewWindowStartedByUser | 0x4},
         {"newWindow:https://127.0.0.1/new"},
         true,
         true,
         true},
        {browser_event::NewWindow3,
         {L"file:///C:/x", false, NewWindowStartedByUser},
         {"newWindow:file:///C:/x"},
         true,
         true,
         true},
        {browser_event::NewWindow3,
         {L"https://127.0.0.1/popup", false, 0x4},
         {"scriptWindow:https://127.0.0.1/popup"},
         true,
         true,
         true},
        {browser_event::NewWindow3, {L""}, {"newWindow:"}, true, true, true},  // no flags
        {browser_event::NewWindow2, {L""}, {"newWindow:"}, true, true, true},
        // The address of a completion is not used.
        {browser_event::NavigateComplete2,
         {L"http://127.0.0.1/"},
         {"complete"},
         true,
         false,
         false},
        // The view's own navigation that got no answer: the control's error page is refused for
        // the program's. A server's error status, a frame's failure and the empty document's
        // count as completed, and the control goes on.
        {browser_event::NavigateError,
         {.text = L"http://127.0.0.1/s?w=1",
          .topLevel = true,
          .statusCode = static_cast<long>(0x800C0005)},
         {"failed:http://127.0.0.1/s?w=1"},
         true,
         false,
         true},
        {browser_event::NavigateError,
         {.text = L"http://127.0.0.1/", .topLevel = true, .statusCode = 404},
         {"complete"},
         true,
         false,
         false},
        {browser_event::NavigateError,
         {.text = L"https://127.0.0.1/frame",
          .topLevel = false,
          .statusCode = static_cast<long>(0x800C0005)},
         {"complete"},
         true,
         false,
         false},
        {browser_event::NavigateError,
         {.text = L"about:blank", .topLevel = true, .statusCode = static_cast<long>(0x800C0005)},
         {"complete"},
         true,
         false,
         false},
        // Navigations are only screened: no handler runs.
        {browser_event::BeforeNavigate2, {L"http://127.0.0.1/"}, {}, true, false, false},
        {browser_event::BeforeNavigate2, {L"file:///C:/Windows/win.ini"}, {}, true, false, true},
        // The rule (core/web_address.h) reads the address in UTF-8.
        {browser_event::BeforeNavigate2, {L"http://\u4F8B\u5B50.test/"}, {}, true, false, false},
        {browser_event::BeforeNavigate2, {L"about:blank"}, {}, true, false, false},
        // Downloads are refused; a page the view shows itself goes on.
        {browser_event::FileDownload, {L"", false}, {}, true, false, true},
        {browser_event::FileDownload, {L"", true}, {}, true, false, false},
        // The control's other events, and the ambient properties it asks its site for.
        {259 /* DocumentComplete */, {L"http://127.0.0.1/"}, {}, false, false, false},
        {113 /* TitleChange */, {L"title"}, {}, false, false, false},
        {253 /* OnQuit */, {L""}, {}, false, false, false},
        {-5512 /* ambient download control, answered by the site */,
         {L""},
         {},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispatchId);
        Recorder recorder;
        dispatchBrowserEvent(recorder.handlers(), c.dispatchId, c.arguments);
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(handlesBrowserEvent(c.dispatchId), c.handled);
        const BrowserEventAnswer answer = browserEventAnswer(c.dispatchId, c.arguments);
        EXPECT_EQ(answer.offerOwnBrowser, c.offerOwnBrowser);
        EXPECT_EQ(answer.cancel, c.cancel);
    }
}

TEST(BrowserEvents, MissingHandlersAreSkipped) {
    for (const long id :
         {browser_event::StatusTextChange, browser_event::NewWindow2, browser_event::NewWindow3,
          browser_event::NavigateComplete2, browser_event::NavigateError}) {
        dispatchBrowserEvent(BrowserHandlers{}, id, {L"text"});
    }
}

}  // namespace
}  // namespace sousuo::win32
