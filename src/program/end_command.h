#pragma once
// The end command shared by the close button and the forced update.

#include "program/app_context.h"

namespace sousuo {

/// Ends the program with the exit code. endInProgress is raised first, on the calling thread, so
/// that from this moment no event runs a handler: a close press or a close request already
/// waiting for the window thread finds the program ending and saves nothing. The desktop then
/// ends the process on the window thread. Any thread.
inline void endProgram(AppContext& context, int exitCode) {
    context.endInProgress.fetch_add(1);
    context.desktop.endProgram(exitCode);
}

}  // namespace sousuo
