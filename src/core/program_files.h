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

/// The path of the file beside the executable (a build tree), in the module folder of the
/// installed tree the executable is in, in the module folder it was built for, or in the build
/// tree that made this binary (a copy of it run from elsewhere, as the GUI tests do), whichever
/// comes first and exists; empty when there is none. Any thread.
std::string findProgramFile(std::string_view fileName);

}  // namespace sousuo
