#pragma once
// resultsBrowser on Windows: the platform's browser control, hosted in the window that the layout
// gives it. The control is created on the first navigation, so the strip costs no page engine
// while it only waits for a query. Window thread only.

#include "win32/windows_api.h"
// clang-format off
#include <exdisp.h>
#include <ole2.h>
// clang-format on

#include <functional>
#include <string>
#include <string_view>

#include "win32/browser/browser_events.h"
#include "win32/browser/browser_site.h"
#include "win32/com_ptr.h"

namespace sousuo::win32 {

/// The program's own page (UTF-8 HTML) in place of a failed navigation to an address; "" for
/// none.
using FailurePage = std::function<std::string(std::wstring_view address)>;

class ResultsView {
public:
    /// A view that will fill the host window (a child window of the strip) and report the
    /// control's events to the handlers. A navigation of the view's own that fails without an
    /// answer from the server shows failurePage's page on an empty document, whose completion
    /// is reported as the navigation's (handlers.navigateFailed is the view's own).
    ResultsView(HWND host, BrowserHandlers handlers, FailurePage failurePage = {});
    ~ResultsView();
    ResultsView(const ResultsView&) = delete;
    ResultsView& operator=(const ResultsView&) = delete;

    /// Whether the control has been created.
    bool created() const { return static_cast<bool>(browser_); }

    /// Opens the address with flags 0 and no target frame, post data or headers; the control is
    /// created first when needed. Returns at once: the page loads in the background and the
    /// control reports through the handlers. Nothing happens when the control cannot be created.
    void navigate(std::wstring_view address);

    /// Offers a key message meant for the page (its window or one inside it) to the control, so
    /// that Tab, the arrows, copying and Backspace work in the page; true when the control took
    /// it and the message loop must not dispatch it.
    bool translateKey(MSG& message);

    /// Puts the keyboard focus into the page (the host window while there is no control).
    void focus();

    /// The control's own automation object (its Application), with a reference of its own;
    /// empty before the control exists.
    ComPtr<IDispatch> application() const;

    /// Fits the control to the host window's present size.
    void fitToHost();

private:
    bool create();
    void close();
    void open(std::wstring_view address);
    /// The handlers the control's site reports to: the program's, with the failure page.
    BrowserHandlers siteHandlers();
    void showFailurePage(std::wstring_view address);
    /// Writes the failure page waiting for its empty document into it.
    void loadPendingPage();

    HWND host_;
    BrowserHandlers handlers_;
    FailurePage failurePage_;
    std::string pendingPage_;  // UTF-8 HTML, until its empty document has come
    ComPtr<BrowserSite> site_;
    ComPtr<IOleObject> object_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<IOleInPlaceActiveObject> active_;
    ComPtr<IConnectionPoint> events_;
    DWORD eventsCookie_ = 0;
};

}  // namespace sousuo::win32
