/*
 * Runs downloads through the download module's function table. load opens the module once. fetch
 * and fetchWithin then pass the address across the C boundary with callbacks that append what the
 * module hands back to the caller's Bytes or Fetched.
 */
#include "transport/module_fetcher.h"

#include <cstdio>

#include "core/program_files.h"
#include "posix/program_module.h"
#include "transport/fetch_module_api.h"

namespace sousuo {
namespace {

const SousuoFetchApi* openFetchModule(const std::string& path) {
    auto* entry = reinterpret_cast<SousuoFetchEntry>(
        loadModuleEntry(path, FetchEntryName, "download module"));
    const SousuoFetchApi* api = entry ? entry() : nullptr;
    // Only an entry that returns a table of this version with both functions is used; any other
    // gives null, and every later download fails.
    if (entry && (!api || api->version != FetchApiVersion || !api->fetch || !api->fetchWithin)) {
        std::fprintf(stderr, "sousuo: %s is not a download module of this program\n", path.c_str());
        return nullptr;
    }
    return api;
}

void appendToBytes(void* context, const char* data, std::size_t size) {
    auto* body = static_cast<Bytes*>(context);
    body->insert(body->end(), data, data + size);
}

}  // namespace

bool ModuleFetcher::load() {
    // call_once runs this once per object, so a failed load is not tried again and api_ stays
    // null.
    std::call_once(loading_, [this] {
        api_ = openFetchModule(modulePath_ ? *modulePath_ : findProgramFile(FetchModuleName));
    });
    return api_ != nullptr;
}

Bytes ModuleFetcher::fetch(const Text& address) {
    Bytes body;
    if (!load()) return body;
    api_->fetch(address.data(), address.size(), appendToBytes, &body);
    return body;
}

Fetched ModuleFetcher::fetchWithin(const Text& address, FetchBudget budget) {
    Fetched fetched;
    if (!load()) return fetched;
    api_->fetchWithin(
        address.data(), address.size(), budget.time.count(), budget.size,
        [](void* context, const char* data, std::size_t size) {
            static_cast<Fetched*>(context)->contentType.append(data, size);
        },
        [](void* context, const char* data, std::size_t size) {
            appendToBytes(&static_cast<Fetched*>(context)->body, data, size);
        },
        &fetched);
    return fetched;
}

}  // namespace sousuo
