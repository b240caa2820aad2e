#pragma once
// The results browser's three handled events. Window thread only.

#include "program/app_context.h"

namespace sousuo {

/// Remembers the status text (the hovered link's address) in lastStatusText.
void onBrowserStatusText(AppContext& context, const Text& statusText);

/// A page asked for a new window: it was cancelled. When the user's click or key made the request
/// (byUser), its page opens in resultsBrowser instead, at the address that came with the request
/// (GB18030) when that is a web address, else at lastStatusText; that navigation is the page's
/// (NavigationOrigin::page). A window that a script asks for on its own opens nothing.
void onBrowserNewWindow(AppContext& context, const Text& requestedAddress, bool byUser);

/// A navigation (of the page or a frame) completed: give searchButton its normal picture back,
/// downloading it only when the button was last given another picture.
void onBrowserNavigateComplete(AppContext& context);

}  // namespace sousuo
