#pragma once
// Ending the process at once, with the program's exit code as the platform reports it.

namespace sousuo {

/// Ends the process with `exitCode` without running static destructors (a start-up worker may
/// still be running and touch them). A POSIX parent sees the code's low eight bits (-1 is 255);
/// a Windows process keeps the whole 32-bit code (-1 stays -1). Any thread.
[[noreturn]] void exitProcessNow(int exitCode);

}  // namespace sousuo
