#pragma once
// The Windows API for the files of this folder. core/window_access.h declares two window messages
// by the names that windows.h defines as macros; it is read first, so that its declarations stay
// intact and the macros that follow give the same values.

// clang-format off
#include "core/window_access.h"
#include <windows.h>
// clang-format on
