#pragma once
// What the Windows desktop services (makeDesktop, win32/main_window.h) let the shell open.

#include <string>

namespace sousuo::win32 {

/// Whether the UTF-8 address may be handed to the shell: http or https only, so that no other
/// handler (a command interpreter, a file) is ever started.
bool openableByShell(const std::string& uri);

}  // namespace sousuo::win32
