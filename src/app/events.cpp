/*
 * Routes the events that run program code to their handlers through one fixed table. A platform
 * reports a press or key, and dispatchEvent runs the single matching row unless the program is
 * ending. leftDownEventOf turns a pressed control into its event, and onMainWindowCreated prepares
 * the window before the start-up worker runs.
 */
#include "app/events.h"

#include <array>

#include "handlers/window_handlers.h"
#include "placement/position_store.h"
#include "remote/banner.h"
#include "search/results_browser.h"
#include "search/search_command.h"

namespace sousuo {
namespace {

using Handler = void (*)(AppContext&, const EventArgs&);

// The array's size of 13 has to grow with each new row, because a fourteenth initializer does not
// compile.
struct Binding {
    Event event;
    Handler handler;
};

// One row per event; adding an event is a change of this table alone.
constexpr std::array<Binding, 13> EventTable{{
    {Event::created, [](AppContext& c, const EventArgs&) { onMainWindowCreated(c); }},
    {Event::willBeDestroyed, [](AppContext& c, const EventArgs&) { savePosition(c); }},
    {Event::bannerLeftDown, [](AppContext& c, const EventArgs&) { openBannerLink(c); }},
    {Event::dragLeftDown, [](AppContext& c, const EventArgs&) { startWindowDrag(c); }},
    {Event::closeLeftDown, [](AppContext& c, const EventArgs&) { saveAndExit(c); }},
    {Event::resetLeftDown, [](AppContext& c, const EventArgs&) { resetToWaiting(c); }},
    {Event::searchLeftDown, [](AppContext& c, const EventArgs&) { runSearch(c); }},
    // Enter searches, with any modifiers; other keys do nothing.
    {Event::queryKeyDown,
     [](AppContext& c, const EventArgs& a) {
         // keyCode 13 searches whatever the modifiers are, so Shift+Enter searches too.
         if (a.keyCode == EnterKeyCode) runSearch(c);
     }},
    {Event::searchComing, [](AppContext& c, const EventArgs&) { onSearchComing(c); }},
    {Event::searchAsked, [](AppContext& c, const EventArgs& a) { searchFor(c, a.text); }},
    {Event::browserNavigateComplete,
     [](AppContext& c, const EventArgs&) { onBrowserNavigateComplete(c); }},
    {Event::browserNewWindow,
     [](AppContext& c, const EventArgs& a) { onBrowserNewWindow(c, a.text, a.byUser); }},
    {Event::browserStatusText,
     [](AppContext& c, const EventArgs& a) { onBrowserStatusText(c, a.text); }},
}};

struct Press {
    Control control;
    Event event;
};

// The controls a left press runs code on.
constexpr Press Presses[] = {
    {Control::bannerLabel, Event::bannerLeftDown},  {Control::dragLabel, Event::dragLeftDown},
    {Control::closeButton, Event::closeLeftDown},   {Control::resetButton, Event::resetLeftDown},
    {Control::searchButton, Event::searchLeftDown},
};

}  // namespace

// Searches Presses in order, so a control with no row, such as queryEdit, gives none.
std::optional<Event> leftDownEventOf(Control control) {
    for (const Press& press : Presses) {
        if (press.control == control) return press.event;
    }
    return std::nullopt;
}

void dispatchEvent(AppContext& context, Event event, const EventArgs& args) {
    // Once the end sequence has raised endInProgress, every event is dropped here, including the
    // willBeDestroyed that follows.
    if (context.ending()) return;
    // Only the first row for an event runs, and an event with no row does nothing.
    for (const Binding& binding : EventTable) {
        if (binding.event == event) {
            binding.handler(context, args);
            return;
        }
    }
}

void onMainWindowCreated(AppContext& context) {
    // The window is set to the collapsed size before restorePosition, and the start-up worker
    // starts last. It is skipped when no start-up worker is set.
    writeInt(context.window, Control::mainWindow, prop::height, CollapsedSize.height);
    writeInt(context.window, Control::mainWindow, prop::width, CollapsedSize.width);
    restorePosition(context);
    if (context.startStartupWorker) context.startStartupWorker();
}

}  // namespace sousuo
