#pragma once
// The window's place, kept from run to run in peizhi.ini.

#include "core/file_contents.h"
#include "program/app_context.h"

namespace sousuo {

/// Moves MainWindow to the stored place (top, then left) when the file holds both edges and the
/// strip, at its current size, would show at least partly on a monitor; otherwise the window
/// stays where it was created. The file is not changed. Window thread, in the created event.
void restorePosition(AppContext& context);

/// Stores the strip's own top and left edges (MainWindow's, with the expanded window's move onto
/// its monitor undone) in one replacement of the file, which is hidden (and so writable) before
/// it takes the old file's place. A save that is refused (a read-only file, one too large to
/// read) changes nothing: the file keeps its values and its permissions.
/// Creates the configuration folder when the file goes there. Window thread.
void savePosition(AppContext& context);

/// The same, with the check asked before each step of the file replacement (tests cut the save
/// there).
void savePosition(AppContext& context, const ReplaceStepCheck& check);

}  // namespace sousuo
