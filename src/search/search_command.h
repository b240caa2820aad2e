#pragma once
// The search command: Enter in queryEdit or a left press on searchButton.

#include "program/app_context.h"

namespace sousuo {

/// Asks for the busy picture, then either the empty-query tip or: expand, encode, navigate.
/// Window thread.
void runSearch(AppContext& context);

/// The key code of Enter, on the main keyboard or the keypad.
inline constexpr int EnterKeyCode = 13;

/// Key code 13 (Enter, main keyboard or keypad, any modifiers) runs the search; other keys nothing.
void onQueryKeyDown(AppContext& context, int keyCode, int modifiers);

}  // namespace sousuo
