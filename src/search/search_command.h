#pragma once
// The search command: Enter in queryEdit or a left press on searchButton.

#include "program/app_context.h"

namespace sousuo {

/// Asks for the busy picture, then either the empty-query tip or: expand, encode, navigate.
/// Window thread.
void runSearch(AppContext& context);

/// A search asked for from outside the strip (the command line): the text (GB18030) goes into
/// queryEdit and the search runs as Enter there would. Window thread.
void searchFor(AppContext& context, const Text& query);

/// A search is coming (the pointer or the focus has arrived at queryEdit): the results browser's
/// engine is started ahead of it, and the first time also the program's own readying
/// (AppContext::startWarmUp). Window thread.
void onSearchComing(AppContext& context);

}  // namespace sousuo
