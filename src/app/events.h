#pragma once
// The events that run program code, and the one dispatcher that maps them to handlers.

#include <cstdint>
#include <functional>
#include <optional>

#include "program/app_context.h"

namespace sousuo {

enum class Event : std::uint8_t {
    created,                  // MainWindow, once, before it is first shown
    willBeDestroyed,          // MainWindow, when destroyed outside the end command
    bannerLeftDown,           // bannerLabel
    dragLeftDown,             // dragLabel
    closeLeftDown,            // closeButton
    resetLeftDown,            // resetButton
    searchLeftDown,           // searchButton
    queryKeyDown,             // queryEdit; keyCode and modifiers
    searchComing,             // queryEdit: the pointer or the focus arriving there, a key in it
    searchAsked,              // the command line; text: the query (GB18030)
    browserNavigateComplete,  // resultsBrowser
    browserNewWindow,         // resultsBrowser; text: the requested address (GB18030) or "";
                              // byUser: the user's click or key asked for the window
    browserStatusText,        // resultsBrowser; text (GB18030)
};

/// The key codes of queryKeyDown: the virtual-key codes of the keys the program tells apart (a
/// letter or digit is its upper-case ASCII code; any other key 0). Enter on either keyboard part
/// is EnterKeyCode.
inline constexpr int BackspaceKeyCode = 8;
inline constexpr int TabKeyCode = 9;
inline constexpr int EnterKeyCode = 13;
inline constexpr int EscapeKeyCode = 27;
inline constexpr int F1KeyCode = 112;

/// The modifier bits of queryKeyDown.
inline constexpr int ShiftModifier = 1;
inline constexpr int ControlModifier = 2;
inline constexpr int AltModifier = 4;

struct EventArgs {
    int keyCode = 0;
    int modifiers = 0;
    Text text;
    bool byUser = false;
};

/// Receives every event that runs program code from a platform's window; the program passes it to
/// dispatchEvent.
using EventSink = std::function<void(Event, const EventArgs&)>;

/// The event that a left press on the control raises (the two labels and the three picture
/// buttons); none for the other controls. Both platforms bind their presses, and the keyboard's
/// clicks on the buttons, through this.
std::optional<Event> leftDownEventOf(Control control);

/// Runs the event's handler, unless the program is ending (endInProgress above 0): then nothing
/// runs. Window thread only.
void dispatchEvent(AppContext& context, Event event, const EventArgs& args = {});

/// The created event: height 33, width 455, restorePosition, then the start-up worker.
void onMainWindowCreated(AppContext& context);

}  // namespace sousuo
