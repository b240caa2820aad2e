#pragma once
// Loading one of the program's own modules (the web view, the downloads) on first need.

#include <string>

namespace sousuo {

/// Loads the module at the path for the rest of the process (its code is in use until the process
/// ends, possibly on another thread, so nothing ever unloads it) and gives the address of its
/// entry function; nullptr when the path is empty, the module does not load or has no such entry.
/// Says why on standard error, naming the module by `what`. Any thread.
void* loadModuleEntry(const std::string& path, const char* entryName, const char* what);

}  // namespace sousuo
