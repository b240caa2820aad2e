// The download module: fetchRemoteFile behind a C entry point, loaded by the program on its first
// download.

#include <chrono>

#include "transport/fetch_module_api.h"
#include "transport/fetch_remote_file.h"

namespace {

// The body goes to sink in one call. A failed download, the empty body, never calls sink, so the
// caller's empty buffer stays the failure value.
void fetch(const char* address, std::size_t size, SousuoFetchSink sink, void* context) {
    const sousuo::Bytes body = sousuo::fetchRemoteFile(sousuo::Text(address, size));
    if (!body.empty()) sink(context, reinterpret_cast<const char*>(body.data()), body.size());
}

void fetchWithin(const char* address, std::size_t size, long long budgetMs, std::size_t budgetBytes,
                 SousuoFetchSink typeSink, SousuoFetchSink sink, void* context) {
    const sousuo::Fetched fetched = sousuo::fetchRemoteFileWithin(
        sousuo::Text(address, size), {std::chrono::milliseconds(budgetMs), budgetBytes});
    if (fetched.body.empty()) return;
    // The type goes to typeSink before the body, and only when the response had one.
    if (!fetched.contentType.empty()) {
        typeSink(context, fetched.contentType.data(), fetched.contentType.size());
    }
    sink(context, reinterpret_cast<const char*>(fetched.body.data()), fetched.body.size());
}

// The version comes first, so the loader can refuse a table of another layout before calling
// through it.
constexpr SousuoFetchApi Api{sousuo::FetchApiVersion, fetch, fetchWithin};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SousuoFetchApi* sousuo_fetch_api() {
    return &Api;
}
