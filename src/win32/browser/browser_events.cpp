#include "win32/browser/browser_events.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/web_address.h"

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

// The address as the rules of core/web_address.h read it. They decide on ASCII alone and let
// every other character through, so each stands here as one byte of 0x80 or above (its UTF-8
// would be several such bytes); that keeps this table free of the platform's conversions.
std::string ruleBytesOf(std::wstring_view address) {
    std::string bytes;
    bytes.reserve(address.size());
    for (const wchar_t c : address) bytes += c < 0x80 ? static_cast<char>(c) : '\x80';
    return bytes;
}

// Top level and in frames alike: a page can take the view only where pageMayOpen lets it. The
// program's own navigations (a search, a new window's page, a drop) were checked by their own rule.
BrowserEventAnswer screenNavigation(const BrowserEventArguments& arguments) {
    return {.offerOwnBrowser = false,
            .cancel = !arguments.programsOwn && !pageMayOpen(ruleBytesOf(arguments.text))};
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

BrowserEventAnswer refuseErrorPage(const BrowserEventArguments& arguments) {
    return {.offerOwnBrowser = false, .cancel = showsFailurePage(arguments)};
}

void runNavigateFailed(const BrowserHandlers& handlers, const BrowserEventArguments& arguments) {
    if (showsFailurePage(arguments) && handlers.navigateFailed) {
        handlers.navigateFailed(arguments.text);
    } else {
        runNavigateComplete(handlers, arguments);
    }
}

// The arguments by the control's declarations, last first:
//   StatusTextChange(Text), BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData,
//   Headers, Cancel), NewWindow2(ppDisp, Cancel), NavigateComplete2(pDisp, URL),
//   FileDownload(ActiveDocument, Cancel) (older engines pass Cancel alone),
//   NavigateError(pDisp, URL, Frame, StatusCode, Cancel),
//   NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl).
// A failed navigation of the view's own ends in the program's page, whose completion then counts;
// any other failure counts as completed itself, so the search button never stays on its busy
// picture. Engines that raise NewWindow3 raise it instead of
// NewWindow2; the older event carries no address.
// clang-format off
constexpr std::array<EventEntry, 7> Events{{
    {browser_event::StatusTextChange,  {.text = 0},                                              noAnswer,         runStatusText},
    {browser_event::BeforeNavigate2,   {.text = 5, .cancel = 0},                                 screenNavigation, runNothing},
    {browser_event::NewWindow2,        {.newWindowSlot = 1, .cancel = 0},                        refuseNewWindow,  runNewWindow},
    {browser_event::NavigateComplete2, {.text = 0},                                              noAnswer,         runNavigateComplete},
    {browser_event::FileDownload,      {.cancel = 0, .activeDocument = 1},                       refuseDownload,   runNothing},
    {browser_event::NavigateError,     {.text = 3, .cancel = 0, .origin = 4, .statusCode = 1},   refuseErrorPage,  runNavigateFailed},
    {browser_event::NewWindow3,        {.text = 0, .newWindowSlot = 4, .cancel = 3, .flags = 2}, refuseNewWindow,  runNewWindow},
}};
// clang-format on

const EventEntry* entryOf(long dispatchId) {
    const auto found = std::find_if(Events.begin(), Events.end(), [&](const EventEntry& entry) {
        return entry.dispatchId == dispatchId;
    });
    return found == Events.end() ? nullptr : &*found;
}

}  // namespace

bool showsFailurePage(const BrowserEventArguments& failure) {
    // HTTP statuses are small positive numbers; the control's own codes are HRESULTs.
    const bool serverAnswered = failure.statusCode >= 100 && failure.statusCode <= 999;
    return failure.topLevel && !serverAnswered && isWebAddress(ruleBytesOf(failure.text));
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
