#pragma once
// The program on Windows: COM, the common controls and the browser control's settings, then the
// window, the message loop with the strip's own keys and the error box in the order of the program
// skeleton (app/program_skeleton.h), which also holds the end and the fatal error.

#include "core/addresses.h"

namespace sousuo::win32 {

/// Runs the whole program; never returns (the process ends with its exit code).
[[noreturn]] void runProgram(const Addresses& addresses);

}  // namespace sousuo::win32
