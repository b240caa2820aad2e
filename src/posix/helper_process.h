#pragma once
// Starting one of the program's helper programs: the helper's standard input and output are one
// end of a new socket pair, the caller keeps the other.

#include <sys/types.h>

#include <string>
#include <vector>

#include "posix/unique_fd.h"

namespace sousuo {

struct StartedHelper {
    pid_t process = -1;  // -1: the helper could not be started
    UniqueFd socket;     // the program's end of the socket pair
};

/// Starts the program at path with args after its name, inheriting the environment, standard
/// error and no other descriptor. The system kills it (SIGKILL) when the thread that started it
/// ends, so a helper never outlives the program however that ends. When it cannot be started
/// (no such file, no exec), says so on standard error and returns process -1. The caller reaps
/// the process.
StartedHelper startHelperProcess(const std::string& path, const std::vector<std::string>& args);

}  // namespace sousuo
