#pragma once
// The query as it goes into the search address: its UTF-8 bytes, each written as "%XX".

#include <string>
#include <string_view>

#include "program/app_context.h"

namespace sousuo {

/// Every byte as "%" and two upper-case hexadecimal digits, in order; nothing passes unencoded.
Text percentEncode(const Bytes& bytes);

/// Reads queryEdit's text (GB18030), converts it to UTF-8 and replaces encodedQuery whole with its
/// percent-encoding. A conversion that fails leaves encodedQuery empty. Window thread.
void encodeQuery(AppContext& context);

/// The query (UTF-8 as it was encoded) that a search address carries: what follows
/// searchUrlPrefix up to a "&" or "#", with its "%XX" escapes decoded, whether the browser has
/// kept them or written some characters plainly. Empty when the address does not start with the
/// prefix. Control characters are left out: the query is shown on a page.
std::string queryOfSearchAddress(std::string_view address, std::string_view searchUrlPrefix);

}  // namespace sousuo
