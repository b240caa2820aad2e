/*
 * Forwards each Fetcher call straight to the fetchRemoteFile functions, with no state of its own.
 */
#include "transport/curl_fetcher.h"

#include "transport/fetch_remote_file.h"

namespace sousuo {

Bytes CurlFetcher::fetch(const Text& address) { return fetchRemoteFile(address); }

Fetched CurlFetcher::fetchWithin(const Text& address, FetchBudget budget) {
    return fetchRemoteFileWithin(address, budget);
}

}  // namespace sousuo
