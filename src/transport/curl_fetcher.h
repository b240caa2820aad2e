#pragma once
// The downloads behind the Fetcher seam, linked in directly: what the download module and the
// helper run, for the code that links the download library itself (tests, benchmarks).

#include "core/fetcher.h"

namespace sousuo {

/// Fetches with fetchRemoteFile (the process-wide agent, the time-outs of fetch_limits.h).
/// Holds no state of its own: one instance may serve every thread at once.
class CurlFetcher : public Fetcher {
public:
    Bytes fetch(const Text& address) override;
    /// Ends the transfer at the budget (fetchRemoteFileWithin).
    Fetched fetchWithin(const Text& address, FetchBudget budget) override;
};

}  // namespace sousuo
