#pragma once
// The program on GTK: the command line and the strip already running on the display, then GTK's
// own steps (its start, the window, the main loop, the error box) in the order of the program
// skeleton (app/program_skeleton.h), which also holds the end and the fatal error.

#include <string>
#include <vector>

#include "core/addresses.h"

namespace sousuo::gtk {

struct ProgramSetup {
    Addresses addresses;
    /// The application id that makes the strip single-instance on the session bus.
    std::string applicationId;
    /// The command-line arguments, without the program's name.
    std::vector<std::string> arguments;
    /// The content is read from the packaged files instead of downloaded (a package built for
    /// the default content address), so no other user's server can stand in for it.
    bool packagedContent = false;
};

/// Runs the whole program; never returns (the process ends with its exit code). Answers --help,
/// --version and bad arguments without a display; hands the request to the running strip when
/// one runs on the display.
[[noreturn]] void runProgram(const ProgramSetup& setup);

}  // namespace sousuo::gtk
