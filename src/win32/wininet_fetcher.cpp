#include "win32/wininet_fetcher.h"

// clang-format off
#include "win32/windows_api.h"
#include <wininet.h>
// clang-format on

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/ascii.h"
#include "core/fetch_limits.h"
#include "core/request_headers.h"
#include "core/web_address.h"

namespace sousuo::win32 {
namespace {

struct InternetCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// One session for the process, opened at the first download that needs it and kept until the
// process ends (the start-up worker may still be inside a download then). An open that failed is
// tried again at the next download. WinINet handles may be used by several threads at once.
HINTERNET session() {
    static std::mutex mutex;
    static HINTERNET opened = nullptr;
    const std::lock_guard lock(mutex);
    if (opened == nullptr) {
        opened = InternetOpenA(request_headers::UserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                               nullptr, 0);
    }
    return opened;
}

// A download's overall deadline, which the per-request time-outs cannot give: they only bound
// silence, and a server that sends a byte now and then, in its headers or its body, or a chain of
// slow redirects, would hold the caller for good.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds budget)
        : at_(std::chrono::steady_clock::now() + budget) {}
    std::chrono::steady_clock::time_point at() const { return at_; }
    bool passed() const { return std::chrono::steady_clock::now() >= at_; }

private:
    std::chrono::steady_clock::time_point at_;
};

bool isRedirect(DWORD status) {
    static constexpr std::array<DWORD, 5> Redirects{301, 302, 303, 307, 308};
    return std::find(Redirects.begin(), Redirects.end(), status) != Redirects.end();
}

// The parts of an address that the request needs, split by WinINet.
struct Parts {
    bool secure = false;
    std::string host;
    INTERNET_PORT port = 0;
    std::string user;
    std::string password;
    std::string pathWithQuery;
};

std::optional<Parts> splitRequestAddress(const std::string& address) {
    std::string host(fetch_limits::MaxHostLength + 1, '\0');
    std::string user(fetch_limits::MaxUserOrPasswordLength + 1, '\0');
    std::string password(fetch_limits::MaxUserOrPasswordLength + 1, '\0');
    std::string path(fetch_limits::MaxPathWithQueryLength + 1, '\0');
    std::string extra(fetch_limits::MaxPathWithQueryLength + 1, '\0');
    URL_COMPONENTSA components{};
    components.dwStructSize = sizeof components;
    components.lpszHostName = host.data();
    components.dwHostNameLength = static_cast<DWORD>(host.size());
    components.lpszUserName = user.data();
    components.dwUserNameLength = static_cast<DWORD>(user.size());
    components.lpszPassword = password.data();
    components.dwPasswordLength = static_cast<DWORD>(password.size());
    components.lpszUrlPath = path.data();
    components.dwUrlPathLength = static_cast<DWORD>(path.size());
    components.lpszExtraInfo = extra.data();
    components.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlA(address.c_str(), static_cast<DWORD>(address.size()), 0, &components)) {
        return std::nullopt;  // also when a part does not fit its buffer: too long
    }
    if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) {
        return std::nullopt;
    }
    Parts parts;
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    parts.host.assign(host.c_str(), components.dwHostNameLength);
    parts.port = components.nPort;
    parts.user.assign(user.c_str(), components.dwUserNameLength);
    parts.password.assign(password.c_str(), components.dwPasswordLength);
    parts.pathWithQuery.assign(path.c_str(), components.dwUrlPathLength);
    parts.pathWithQuery.append(extra.c_str(), components.dwExtraInfoLength);
    if (parts.pathWithQuery.empty()) parts.pathWithQuery = "/";
    if (parts.host.empty() || parts.pathWithQuery.size() > fetch_limits::MaxPathWithQueryLength) {
        return std::nullopt;
    }
    return parts;
}

std::optional<DWORD> numberHeader(HINTERNET request, DWORD which) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!HttpQueryInfoA(request, which | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> textHeader(HINTERNET request, DWORD which) {
    std::string value(256, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(value.size());
        if (HttpQueryInfoA(request, which, value.data(), &size, nullptr)) {
            value.resize(size);
            return value;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size > 65536) return std::nullopt;
        value.assign(size + 1, '\0');
    }
    return std::nullopt;
}

// The time-outs go on the request handle: WinINet does not pass those of the session on. None
// is longer than the time left to the deadline, so that a short budget holds for every wait.
void setTimeouts(HINTERNET request, const Deadline& deadline) {
    using std::chrono::milliseconds;
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline.at() - std::chrono::steady_clock::now());
    const auto atMost = [left](milliseconds limit) {
        return static_cast<DWORD>(std::max<milliseconds::rep>(1, std::min(limit, left).count()));
    };
    DWORD connectMs = atMost(fetch_limits::ConnectTimeout);
    DWORD stallMs = atMost(std::chrono::duration_cast<milliseconds>(fetch_limits::StallTimeout));
    InternetSetOptionA(request, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
    InternetSetOptionA(request, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof stallMs);
    InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof stallMs);
}

// Sends the request on a thread of its own and waits for it until the deadline: a server that
// drips its headers holds HttpSendRequestA itself, which nothing but closing the request ends.
// When the deadline comes first the request is closed here (the call then fails on Windows;
// under Wine it runs on until the server stops) and the caller goes on without it; the thread
// ends with the call. False when no response came in time.
bool sendBefore(InternetHandle& request, const Deadline& deadline) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool abandoned = false;
        bool finished = false;
        bool sent = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    HINTERNET handle = request.get();
    const auto run = [outcome, handle] {
        {
            const std::lock_guard lock(outcome->mutex);
            if (outcome->abandoned) return;  // closed already: the handle is not ours to use
        }
        const bool sent = HttpSendRequestA(handle, nullptr, 0, nullptr, 0) != FALSE;
        const std::lock_guard lock(outcome->mutex);
        outcome->finished = true;
        outcome->sent = sent;
        outcome->done.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run();  // no thread to be had: the per-request time-outs still bound the silence
    }
    std::unique_lock lock(outcome->mutex);
    if (outcome->done.wait_until(lock, deadline.at(), [&] { return outcome->finished; })) {
        return outcome->sent;
    }
    outcome->abandoned = true;
    lock.unlock();
    InternetCloseHandle(request.release());
    return false;
}

// One request; the response's handle, ready for its body, or nothing when no response came.
struct Response {
    InternetHandle connection;
    InternetHandle request;
};

std::optional<Response> send(const Parts& parts, const Deadline& deadline) {
    Response response;
    HINTERNET internet = session();
    if (internet == nullptr) return std::nullopt;
    response.connection.reset(InternetConnectA(
        internet, parts.host.c_str(), parts.port, parts.user.empty() ? nullptr : parts.user.c_str(),
        parts.password.empty() ? nullptr : parts.password.c_str(), INTERNET_SERVICE_HTTP, 0, 0));
    if (!response.connection) return std::nullopt;
    const char* acceptTypes[] = {request_headers::AcceptAny, nullptr};
    // Redirects are followed here, so that their number and scheme are checked; nothing is
    // cached, no cookie is sent or kept, no dialog is ever shown.
    DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD |
                  INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    if (parts.secure) flags |= INTERNET_FLAG_SECURE;
    response.request.reset(HttpOpenRequestA(response.connection.get(), "GET",
                                            parts.pathWithQuery.c_str(), "HTTP/1.0", nullptr,
                                            acceptTypes, flags, 0));
    if (!response.request) return std::nullopt;
    setTimeouts(response.request.get(), deadline);
    if (!sendBefore(response.request, deadline)) return std::nullopt;
    return response;
}

// Reads the body to its end; bytes that arrived before a failure or the overall deadline are
// kept. A body that grows past the cap, whatever its headers said, fails the download whole.
Download readBody(HINTERNET request, const Deadline& deadline, std::size_t maxBody) {
    Download result;
    const std::size_t declared = numberHeader(request, HTTP_QUERY_CONTENT_LENGTH).value_or(0);
    bool failed = false;
    try {
        // A declared length only sizes the buffer, and never past the cap.
        if (declared > 0) {
            result.body.reserve(std::min({declared, maxBody, fetch_limits::MaxReserve}));
        }
        std::array<std::uint8_t, 16384> buffer;
        for (;;) {
            // Only what has arrived is read: a read for more waits for it, and a time-out then
            // would lose the bytes that did arrive. A dripping body returns here with each byte,
            // so the deadline below ends it.
            DWORD available = 0;
            if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
                failed = true;
                break;
            }
            if (available == 0) break;  // the end of the body
            DWORD got = 0;
            const DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
            if (!InternetReadFile(request, buffer.data(), wanted, &got)) {
                failed = true;
                break;
            }
            if (got == 0) break;
            if (result.body.size() + got > maxBody) {
                result.body = {};
                failed = true;
                break;
            }
            result.body.insert(result.body.end(), buffer.data(), buffer.data() + got);
            if (deadline.passed()) {
                failed = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (result.body.empty()) {
        result.end = failed ? DownloadEnd::failed : DownloadEnd::emptyBody;
    } else if (failed || result.body.size() < declared) {
        result.end = DownloadEnd::cutShort;
    } else {
        result.end = DownloadEnd::complete;
    }
    return result;
}

// The address a redirect names, resolved against the one it came from.
std::optional<std::string> redirectTarget(HINTERNET request, const std::string& from) {
    const auto location = textHeader(request, HTTP_QUERY_LOCATION);
    if (!location || location->empty()) return std::nullopt;
    std::string combined(4096, '\0');
    DWORD size = static_cast<DWORD>(combined.size());
    if (!InternetCombineUrlA(from.c_str(), location->c_str(), combined.data(), &size,
                             ICU_NO_ENCODE)) {
        return std::nullopt;
    }
    combined.resize(size);
    return combined;
}

}  // namespace

std::optional<std::string> requestAddress(const Text& address) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const std::string_view withFragment(address);
    const std::string_view kept = withFragment.substr(0, withFragment.find('#'));
    std::string encoded;
    encoded.reserve(kept.size());
    for (const char c : kept) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            encoded += '%';
            encoded += Digits[byte >> 4];
            encoded += Digits[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    if (!startsWithNoCase(encoded, "http://") && !startsWithNoCase(encoded, "https://")) {
        return std::nullopt;
    }
    if (!splitRequestAddress(encoded)) return std::nullopt;
    return encoded;
}

Download download(const Text& address, std::chrono::milliseconds budget, std::size_t maxBody) {
    Download result;
    std::optional<std::string> current = requestAddress(address);
    if (!current) {
        result.end = DownloadEnd::badAddress;
        return result;
    }
    Deadline deadline(budget);
    for (long hops = 0;; ++hops) {
        // Each hop starts only while the deadline has not passed: slow redirects end too.
        if (deadline.passed()) return result;
        const auto parts = splitRequestAddress(*current);
        if (!parts) return result;
        const auto response = send(*parts, deadline);
        if (!response) return result;
        HINTERNET request = response->request.get();
        const DWORD status = numberHeader(request, HTTP_QUERY_STATUS_CODE).value_or(0);
        if (isRedirect(status)) {
            if (auto target = redirectTarget(request, *current)) {
                if (hops == fetch_limits::MaxRedirects) return result;
                // Only http and https, after a redirect too, and never from https back to http.
                std::optional<std::string> next = requestAddress(*target);
                if (!next || !mayFollowRedirect(*current, *next)) return result;
                current = std::move(next);
                continue;
            }
        }
        Download body = readBody(request, deadline, maxBody);
        body.contentType = textHeader(request, HTTP_QUERY_CONTENT_TYPE).value_or("");
        return body;
    }
}

Fetched WinInetFetcher::fetchWithin(const Text& address, FetchBudget budget) {
    Download result = download(
        address, std::min<std::chrono::milliseconds>(budget.time, fetch_limits::OverallTimeout),
        std::min(budget.size, fetch_limits::MaxBodySize));
    if (result.end != DownloadEnd::complete) return {};
    return {std::move(result.body), std::move(result.contentType)};
}

}  // namespace sousuo::win32
