#include "posix/program_module.h"

#include <dlfcn.h>

#include <cstdio>

namespace sousuo {

void* loadModuleEntry(const std::string& path, const char* entryName, const char* what) {
    if (path.empty()) {
        std::fprintf(stderr, "sousuo: the %s was not found\n", what);
        return nullptr;
    }
    // RTLD_NODELETE: a dlclose anywhere never takes the code away from under a caller.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        std::fprintf(stderr, "sousuo: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    void* entry = ::dlsym(module, entryName);
    if (!entry) std::fprintf(stderr, "sousuo: %s has no entry %s\n", path.c_str(), entryName);
    return entry;
}

}  // namespace sousuo
