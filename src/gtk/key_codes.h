#pragma once
// GTK's keys and modifier states as the key codes and modifier bits of the program's key events
// (app/events.h).

#include <gdk/gdk.h>

namespace sousuo::gtk {

/// The key code of a key value: Enter on either keyboard part, Escape, Tab, Backspace and F1 by
/// table; a key of the ASCII range as its upper-case code (letters and digits are their virtual-key
/// codes); any other key 0.
int keyCodeOf(guint keyval);

/// The modifier bits (Shift, Control, Alt) of a modifier state; other modifiers count for none.
int modifiersOf(guint state);

}  // namespace sousuo::gtk
