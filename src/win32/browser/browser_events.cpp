#include "win32/browser/browser_events.h"

#include <algorithm>
#include <array>

namespace sousuo::win32 {
namespace {

struct EventEntry {
    long dispatchId;
    BrowserEventAnswer answer;
    void (*run)(const BrowserHandlers& handlers, std::wstring_view text);
};

void runStatusText(const BrowserHandlers& handlers, std::wstring_view text) {
    if (handlers.statusText) handlers.statusText(text);
}

void runNewWindow(const BrowserHandlers& handlers, std::wstring_view) {
    if (handlers.newWindow) handlers.newWindow();
}

void runNavigateComplete(const BrowserHandlers& handlers, std::wstring_view) {
    if (handlers.navigateComplete) handlers.navigateComplete();
}

// A new window is refused and answered with the control itself; its page then opens in the
// same view through the handler's navigation. A failed navigation ends in the control's error
// page (or in nothing where the control has no page engine): it counts as completed, so the
// search button never stays on its busy picture. The error page itself is not cancelled.
constexpr std::array<EventEntry, 4> Events{{
    {browser_event::StatusTextChange, {}, runStatusText},
    {browser_event::NewWindow2, {.offerOwnBrowser = true, .cancel = true}, runNewWindow},
    {browser_event::NavigateComplete2, {}, runNavigateComplete},
    {browser_event::NavigateError, {}, runNavigateComplete},
}};

const EventEntry* entryOf(long dispatchId) {
    const auto found = std::find_if(Events.begin(), Events.end(), [&](const EventEntry& entry) {
        return entry.dispatchId == dispatchId;
    });
    return found == Events.end() ? nullptr : &*found;
}

}  // namespace

bool handlesBrowserEvent(long dispatchId) { return entryOf(dispatchId) != nullptr; }

BrowserEventAnswer browserEventAnswer(long dispatchId) {
    const EventEntry* entry = entryOf(dispatchId);
    return entry != nullptr ? entry->answer : BrowserEventAnswer{};
}

void dispatchBrowserEvent(const BrowserHandlers& handlers, long dispatchId,
                          std::wstring_view text) {
    if (const EventEntry* entry = entryOf(dispatchId)) entry->run(handlers, text);
}

}  // namespace sousuo::win32
