#pragma once
// The download seam: handlers fetch through this so that tests can count and order downloads.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

#include "core/text.h"

namespace sousuo {

/// A tighter bound for one request than the downloads' own (fetch_limits.h), for an answer that
/// is worth nothing late or large: the body must have ended within the time, counted from the
/// call (connection and redirects included), and be no longer than the size.
struct FetchBudget {
    std::chrono::milliseconds time;
    std::size_t size;
};

/// A body with the media type its server declared for it (the Content-Type header's value, such
/// as "application/json; charset=GBK"; empty when there was none or the fetcher cannot tell).
struct Fetched {
    Bytes body;
    std::string contentType;
};

class Fetcher {
public:
    virtual ~Fetcher() = default;
    /// Downloads the whole body at the address; the empty buffer on every failure. Any thread.
    virtual Bytes fetch(const Text& address) = 0;
    /// Downloads the whole body within the budget, with its media type; no body when the
    /// download failed, was cut short, did not end in time or grew past the size. A fetcher that
    /// watches its transfer ends it at the budget and releases the caller then; this default
    /// fetches as fetch does, keeps that body only when it kept the budget, and knows no media
    /// type. Any thread.
    virtual Fetched fetchWithin(const Text& address, FetchBudget budget) {
        const auto start = std::chrono::steady_clock::now();
        Bytes body = fetch(address);
        if (body.size() > budget.size || std::chrono::steady_clock::now() - start > budget.time) {
            return {};
        }
        return {std::move(body), {}};
    }
};

}  // namespace sousuo
