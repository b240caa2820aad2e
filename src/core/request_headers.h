#pragma once
// The request headers every download sends besides Host, whichever HTTP library sends them.

namespace sousuo::request_headers {

/// The user agent every request names.
inline constexpr const char* UserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

/// The one Accept value.
inline constexpr const char* AcceptAny = "*/*";

}  // namespace sousuo::request_headers
