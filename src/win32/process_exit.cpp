#include "core/process_exit.h"

#include <cstdlib>

namespace sousuo {

// The process's exit code is a whole 32-bit value: -1 is reported as -1 (0xFFFFFFFF).
void exitProcessNow(int exitCode) { std::_Exit(exitCode); }

}  // namespace sousuo
