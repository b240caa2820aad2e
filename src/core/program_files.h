#pragma once
// The program's own folder and where its own parts are: the module it loads only when it needs it
// (the downloads) and its helpers (the downloads, the results view), so that the strip does not
// pay for them while it only waits.

#include <string>
#include <string_view>

namespace sousuo {

/// The directory of the running executable (/proc/self/exe), without a trailing slash; empty
/// when it cannot be told. Settled once at start-up by the program.
std::string runDirectory();

/// Whether the user's own files (the window's place) may be kept in the folder: this user owns it
/// and may write into it, and it is no folder where the system installs programs (see
/// isSystemProgramFolder). A program run with the superuser's rights from /usr/bin must not
/// write beside itself. Any thread.
bool keepsUserFiles(const std::string& folder);

/// Whether the folder is, or lies within, one where the system installs programs: /usr, /opt,
/// /bin, /sbin, the /lib folders, and the stores of snap, Nix, Guix and Flatpak applications; on
/// Windows the Program Files folders and the Windows folder.
bool isSystemProgramFolder(std::string_view folder);

/// The path of the file beside the executable (a build tree), in the module folder of the
/// installed tree the executable is in, in the module folder it was built for, or in the build
/// tree that made this binary (a copy of it run from elsewhere, as the GUI tests do), whichever
/// comes first and exists; empty when there is none. Any thread.
std::string findProgramFile(std::string_view fileName);

}  // namespace sousuo
