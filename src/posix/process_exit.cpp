#include "core/process_exit.h"

#include <cstdlib>

namespace sousuo {

// The wait status carries eight bits of the code.
void exitProcessNow(int exitCode) { std::_Exit(exitCode & 0xFF); }

}  // namespace sousuo
