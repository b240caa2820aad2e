#pragma once
// Downloads through WinINet, with the limits of the Linux build: GET over HTTP/1.0 with the
// program's user agent and Accept header, http and https only (redirects included), at most 10
// redirects, the fragment never sent, and time-outs so that a silent server releases the caller.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "core/fetch_limits.h"
#include "core/fetcher.h"
#include "core/text.h"

namespace sousuo::win32 {

/// How a download ended; the body is all callers use, the rest is for tests and logs.
enum class DownloadEnd {
    complete,    ///< the body was read to its end
    cutShort,    ///< the transfer failed, or ended before its Content-Length, after some bytes
    emptyBody,   ///< the response ended without a body byte
    badAddress,  ///< not an http or https address with a host, or a part too long
    failed,      ///< no byte arrived: refused, unreachable, too many redirects, a time-out
};

struct Download {
    Bytes body;
    DownloadEnd end = DownloadEnd::failed;
    /// The final response's Content-Type header; empty when it had none.
    std::string contentType;
};

/// The address as it goes on the request: the fragment cut off, bytes that may not stand in an
/// address (spaces, controls, bytes of 0x80 and above) percent-encoded. Nothing unless the
/// scheme is http or https, there is a host, and no part is longer than the limits allow.
std::optional<std::string> requestAddress(const Text& address);

/// Downloads the address; any thread, at the same time. The download ends by the budget
/// (redirects included) however slowly the server answers, and no single wait lasts longer than
/// the budget; what arrived of the body is kept. A body longer than maxBody fails whole.
Download download(const Text& address,
                  std::chrono::milliseconds budget = fetch_limits::OverallTimeout,
                  std::size_t maxBody = fetch_limits::MaxBodySize);

class WinInetFetcher : public Fetcher {
public:
    Bytes fetch(const Text& address) override { return download(address).body; }
    /// Ends the download at the budget; only a body read to its end within it is kept.
    Fetched fetchWithin(const Text& address, FetchBudget budget) override;
};

}  // namespace sousuo::win32
