#pragma once
// The results browser's three handled events. Window thread only.

#include "program/app_context.h"

namespace sousuo {

/// Remembers the status text (the hovered link's address) in lastStatusText.
void onBrowserStatusText(AppContext& context, const Text& statusText);

/// A page asked for a new window: it was cancelled; its page opens in resultsBrowser instead, at
/// the address that came with the request (GB18030) when that is a web address, else at
/// lastStatusText.
void onBrowserNewWindow(AppContext& context, const Text& requestedAddress);

/// A navigation (of the page or a frame) completed: give searchButton its normal picture back.
void onBrowserNavigateComplete(AppContext& context);

}  // namespace sousuo
