#pragma once
// The small pages of the program's own that the results view shows in place of a page: when the
// search service cannot be reached, and when a page had to be ended.

#include <cstddef>
#include <string>
#include <string_view>

namespace sousuo {

enum class ResultsNotice {
    unreachable,  ///< the navigation failed: no network, name not resolved, refused, TLS
    pageEnded,    ///< the page's process crashed or stopped answering and was ended
};

/// The longest address the notice links back to; a page can make its address far longer.
inline constexpr std::size_t MaxNoticeAddress = 4096;

/// Text with the five characters that mean something in HTML written as entities.
std::string escapeHtml(std::string_view text);

/// The notice as a whole UTF-8 HTML page in Chinese: what happened, the query (UTF-8, escaped:
/// it is the user's input) when there is one, and a link back to retryAddress when that is an
/// http or https address of at most MaxNoticeAddress bytes.
std::string resultsNoticeHtml(ResultsNotice notice, std::string_view utf8Query,
                              std::string_view retryAddress);

/// The notice for the navigation to retryAddress, with the query that address carries when it is
/// a search address of the prefix (UTF-8): the query of the navigation the page stands for, not
/// what the query field holds by now.
std::string noticeForAddress(ResultsNotice notice, std::string_view retryAddress,
                             std::string_view searchUrlPrefix);

}  // namespace sousuo
