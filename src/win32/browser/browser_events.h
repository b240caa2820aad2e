#pragma once
// The results browser's events as the program sees them: which events of the control are
// handled, where their arguments stand, what the host answers through their out-arguments, and
// which handler runs. No COM type appears here, so a test drives it with plain values; the site
// unpacks the control's arguments.

#include <functional>
#include <optional>
#include <string_view>

namespace sousuo::win32 {

/// Dispatch identifiers of the control's events that the program listens to.
namespace browser_event {
inline constexpr long StatusTextChange = 102;
inline constexpr long BeforeNavigate2 = 250;
inline constexpr long NewWindow2 = 251;
inline constexpr long NavigateComplete2 = 252;
inline constexpr long FileDownload = 270;
inline constexpr long NavigateError = 271;
inline constexpr long NewWindow3 = 273;
}  // namespace browser_event

/// The flag of NewWindow3 that says the user's click or key started the request (the control's
/// NWMF_USERINITED).
inline constexpr long NewWindowStartedByUser = 0x2;

/// The program's side of the handled events. Any may be empty.
struct BrowserHandlers {
    /// The control's new status text (the hovered link's address, a loading message, or "").
    std::function<void(std::wstring_view statusText)> statusText;
    /// A page asked for a new window; it has been refused already. The address is the one the
    /// request carries, or "" when the control gives none; byUser when the user's click or key
    /// started it.
    std::function<void(std::wstring_view address, bool byUser)> newWindow;
    /// A navigation completed (a page, one of its frames, or a failure that shows no page of
    /// the program's own).
    std::function<void()> navigateComplete;
    /// The view's own navigation to this web address failed before anything was shown (no
    /// network, name not resolved, refused, TLS); the control's error page has been refused.
    /// Without this handler the failure counts as completed.
    std::function<void(std::wstring_view address)> navigateFailed;
    /// A link, file or text dropped from another program carries an address the view may open
    /// (dropMayOpen, core/web_address.h).
    std::function<void(std::wstring_view address)> dropped;
};

/// Where an event's arguments stand, counted from the last one (the control passes them last
/// first); NoArgument where the event has none of that kind.
struct BrowserEventLayout {
    static constexpr int NoArgument = -1;
    int text = NoArgument;            ///< the status text, or the address of the navigation
    int newWindowSlot = NoArgument;   ///< the slot for the new window's automation object
    int cancel = NoArgument;          ///< the cancel flag
    int activeDocument = NoArgument;  ///< whether a download is a page the view shows itself
    int flags = NoArgument;           ///< the new window's flags
    int origin = NoArgument;          ///< the automation object of the window or frame concerned
    int statusCode = NoArgument;      ///< the status of a failed navigation
};

/// An event's arguments, as far as the program reads them.
struct BrowserEventArguments {
    std::wstring_view text;
    bool activeDocument = false;
    /// The new window's flags, when the event carries them.
    std::optional<long> flags = std::nullopt;
    /// Whether the event concerns the view itself rather than one of the page's frames (so when
    /// the event names none).
    bool topLevel = true;
    /// An HTTP status (the server answered) or an error code of the control's (it did not).
    long statusCode = 0;
    /// The navigation is the program's own (raised while its Navigate call runs), not a page's.
    bool programsOwn = false;
};

/// What the host writes into an event's out-arguments before the handler runs.
struct BrowserEventAnswer {
    /// Put the control's own automation object into the new-window slot.
    bool offerOwnBrowser = false;
    /// Set the event's cancel flag.
    bool cancel = false;
};

/// Whether a failed navigation shows the program's own page in place of the control's: the
/// view's own navigation to a web address that failed without an answer from the server. A
/// server's error status shows what the server sent, and a failed frame leaves its page as it is.
bool showsFailurePage(const BrowserEventArguments& failure);

/// Whether the event is one the program handles; the host reports the others as unknown.
bool handlesBrowserEvent(long dispatchId);

/// Where the event's arguments stand (nothing for an event that is not handled).
BrowserEventLayout browserEventLayout(long dispatchId);

/// The answer to write back for the event (none for an event that is not handled).
BrowserEventAnswer browserEventAnswer(long dispatchId, const BrowserEventArguments& arguments);

/// Runs the handler of the event with its arguments. An event that is not handled, or one that
/// only the answer deals with, runs nothing.
void dispatchBrowserEvent(const BrowserHandlers& handlers, long dispatchId,
                          const BrowserEventArguments& arguments);

}  // namespace sousuo::win32
