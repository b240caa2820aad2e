#pragma once
// The results browser's events as the program sees them: which events of the control are
// handled, what the host answers through their out-arguments, and which handler runs. No COM type
// appears here, so a test drives it with plain values; the site unpacks the control's arguments.

#include <functional>
#include <string_view>

namespace sousuo::win32 {

/// Dispatch identifiers of the control's events that the program listens to.
namespace browser_event {
inline constexpr long StatusTextChange = 102;
inline constexpr long NewWindow2 = 251;
inline constexpr long NavigateComplete2 = 252;
inline constexpr long NavigateError = 271;
}  // namespace browser_event

/// The program's side of the three handled events. Any may be empty.
struct BrowserHandlers {
    /// The control's new status text (the hovered link's address, a loading message, or "").
    std::function<void(std::wstring_view statusText)> statusText;
    /// A page asked for a new window; it has been refused already.
    std::function<void()> newWindow;
    /// A navigation completed (a page, one of its frames, or the error page of a failure).
    std::function<void()> navigateComplete;
};

/// What the host writes into an event's out-arguments before the handler runs.
struct BrowserEventAnswer {
    /// Put the control's own automation object into the new-window slot.
    bool offerOwnBrowser = false;
    /// Set the event's cancel flag.
    bool cancel = false;
};

/// Whether the event is one the program handles; the host reports the others as unknown.
bool handlesBrowserEvent(long dispatchId);

/// The answer to write back for the event (none for an event that is not handled).
BrowserEventAnswer browserEventAnswer(long dispatchId);

/// Runs the handler of the event with its text argument (the status text; ignored otherwise).
/// An event that is not handled runs nothing.
void dispatchBrowserEvent(const BrowserHandlers& handlers, long dispatchId, std::wstring_view text);

}  // namespace sousuo::win32
