#include "win32/browser/browser_events.h"

#include <algorithm>
#include <array>

namespace sousuo::win32 {
namespace {

struct EventEntry {
    long dispatchId;
    BrowserEventLayout layout;
    BrowserEventAnswer (*answer)(const BrowserEventArguments& arguments);
    void (*run)(const BrowserHandlers& handlers, const BrowserEventArguments& arguments);
};

BrowserEventAnswer noAnswer(const BrowserEventArguments&) { return {}; }

// A new window is refused and answered with the control itself; its page then opens in the
// same view through the handler's navigation.
BrowserEventAnswer refuseNewWindow(const BrowserEventArguments&) {
    return {.offerOwnBrowser = true, .cancel = true};
}

// Top level and in frames alike: a page can take the view only to a web address.
BrowserEventAnswer screenNavigation(const BrowserEventArguments& arguments) {
    return {.offerOwnBrowser = false, .cancel = !navigationAllowed(arguments.text)};
}

// The view never writes a file: anything it would not show itself is not taken (no download
// prompt ever appears). A page the view shows is announced too, and goes on.
BrowserEventAnswer refuseDownload(const BrowserEventArguments& arguments) {
    return {.offerOwnBrowser = false, .cancel = !arguments.activeDocument};
}

void runNothing(const BrowserHandlers&, const BrowserEventArguments&) {}

void runStatusText(const BrowserHandlers& handlers, const BrowserEventArguments& arguments) {
    if (handlers.statusText) handlers.statusText(arguments.text);
}

// NewWindow2 carries no flags. The engines that raise it without NewWindow3 predate scripts'
// windows being told apart; those that tell them apart hold a script's own windows back with the
// pop-up manager turned on for the process, before any event. So it counts as the user's.
void runNewWindow(const BrowserHandlers& handlers, const BrowserEventArguments& arguments) {
    const bool byUser = !arguments.flags || (*arguments.flags & NewWindowStartedByUser) != 0;
    if (handlers.newWindow) handlers.newWindow(arguments.text, byUser);
}

void runNavigateComplete(const BrowserHandlers& handlers, const BrowserEventArguments&) {
    if (handlers.navigateComplete) handlers.navigateComplete();
}

// The arguments by the control's declarations, last first:
//   StatusTextChange(Text), BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData,
//   Headers, Cancel), NewWindow2(ppDisp, Cancel), NavigateComplete2(pDisp, URL),
//   FileDownload(ActiveDocument, Cancel) (older engines pass Cancel alone),
//   NavigateError(pDisp, URL, Frame, StatusCode, Cancel),
//   NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl).
// A failed navigation ends in the control's error page (or in nothing where the control has no
// page engine): it counts as completed, so the search button never stays on its busy picture.
// The error page itself is not cancelled. Engines that raise NewWindow3 raise it instead of
// NewWindow2; the older event carries no address.
// clang-format off
constexpr std::array<EventEntry, 7> Events{{
    {browser_event::StatusTextChange,  {.text = 0},                                              noAnswer,         runStatusText},
    {browser_event::BeforeNavigate2,   {.text = 5, .cancel = 0},                                 screenNavigation, runNothing},
    {browser_event::NewWindow2,        {.newWindowSlot = 1, .cancel = 0},                        refuseNewWindow,  runNewWindow},
    {browser_event::NavigateComplete2, {.text = 0},                                              noAnswer,         runNavigateComplete},
    {browser_event::FileDownload,      {.cancel = 0, .activeDocument = 1},                       refuseDownload,   runNothing},
    {browser_event::NavigateError,     {.text = 3},                                              noAnswer,         runNavigateComplete},
    {browser_event::NewWindow3,        {.text = 0, .newWindowSlot = 4, .cancel = 3, .flags = 2}, refuseNewWindow,  runNewWindow},
}};
// clang-format on

const EventEntry* entryOf(long dispatchId) {
    const auto found = std::find_if(Events.begin(), Events.end(), [&](const EventEntry& entry) {
        return entry.dispatchId == dispatchId;
    });
    return found == Events.end() ? nullptr : &*found;
}

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](wchar_t a, wchar_t b) {
               return (b >= L'A' && b <= L'Z' ? static_cast<wchar_t>(b - L'A' + L'a') : b) == a;
           });
}

}  // namespace

bool navigationAllowed(std::wstring_view address) {
    constexpr std::wstring_view Blank = L"about:blank";
    return startsWithNoCase(address, L"http://") || startsWithNoCase(address, L"https://") ||
           (address.size() == Blank.size() && startsWithNoCase(address, Blank));
}

bool handlesBrowserEvent(long dispatchId) { return entryOf(dispatchId) != nullptr; }

BrowserEventLayout browserEventLayout(long dispatchId) {
    const EventEntry* entry = entryOf(dispatchId);
    return entry != nullptr ? entry->layout : BrowserEventLayout{};
}

BrowserEventAnswer browserEventAnswer(long dispatchId, const BrowserEventArguments& arguments) {
    const EventEntry* entry = entryOf(dispatchId);
    return entry != nullptr ? entry->answer(arguments) : BrowserEventAnswer{};
}

void dispatchBrowserEvent(const BrowserHandlers& handlers, long dispatchId,
                          const BrowserEventArguments& arguments) {
    if (const EventEntry* entry = entryOf(dispatchId)) entry->run(handlers, arguments);
}

}  // namespace sousuo::win32
