#pragma once
// The life of the process on Windows: start-up, the message loop, the end command and fatal
// errors.

#include "core/addresses.h"

namespace sousuo::win32 {

/// Runs the whole program; never returns (the process ends with its exit code).
[[noreturn]] void runProgram(const Addresses& addresses);

}  // namespace sousuo::win32
