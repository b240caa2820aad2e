/*
 * Maps GTK key values and modifier states to the program's key codes and modifier bits through two
 * small tables.
 */
#include "gtk/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include "app/events.h"

namespace sousuo::gtk {
namespace {

struct KeyRow {
    guint keyval;
    int keyCode;
};

constexpr KeyRow Keys[] = {
    {GDK_KEY_Return, EnterKeyCode},    {GDK_KEY_KP_Enter, EnterKeyCode},
    {GDK_KEY_ISO_Enter, EnterKeyCode}, {GDK_KEY_Escape, EscapeKeyCode},
    {GDK_KEY_Tab, TabKeyCode},         {GDK_KEY_BackSpace, BackspaceKeyCode},
    {GDK_KEY_F1, F1KeyCode},
};

struct ModifierRow {
    GdkModifierType mask;
    int bit;
};

constexpr ModifierRow Modifiers[] = {
    {GDK_SHIFT_MASK, ShiftModifier},
    {GDK_CONTROL_MASK, ControlModifier},
    {GDK_MOD1_MASK, AltModifier},
};

}  // namespace

int keyCodeOf(guint keyval) {
    for (const KeyRow& row : Keys) {
        if (row.keyval == keyval) return row.keyCode;
    }
    // Outside the table, 'a' (keyval 0x61) becomes 'A', 65; a key whose upper case lies at 0x80 or
    // above gives 0.
    const guint upper = gdk_keyval_to_upper(keyval);
    return upper < 0x80 ? static_cast<int>(upper) : 0;
}

int modifiersOf(guint state) {
    int bits = 0;
    for (const ModifierRow& row : Modifiers) {
        // Each mask present adds its bit; all other state bits are dropped.
        if ((state & row.mask) != 0) bits |= row.bit;
    }
    return bits;
}

}  // namespace sousuo::gtk
