/*
 * Builds the page the results view shows instead of a failed one. It holds a Chinese headline and
 * advice chosen by ResultsNotice, the query recovered from the failed address, and a retry link.
 * The query and the address both go through escapeHtml before entering the markup.
 */
#include "search/results_notice.h"

#include <iterator>

#include "core/web_address.h"
#include "search/query_encoding.h"

namespace sousuo {
namespace {

struct NoticeTexts {
    std::string_view headline;
    std::string_view advice;
};

// Indexed by ResultsNotice.
constexpr NoticeTexts Texts[] = {
    {"无法连接到搜索服务", "请检查网络连接，然后重试。"},
    {"网页已停止响应", "这个网页出错或长时间没有响应，已被关闭。请重试或重新搜索。"},
};

// A ResultsNotice added after pageEnded without a row here fails to compile, so the index below
// stays inside the table.
static_assert(std::size(Texts) == static_cast<std::size_t>(ResultsNotice::pageEnded) + 1);

constexpr std::string_view Head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
constexpr std::string_view Style =
    "</title><style>body{font-family:sans-serif;font-size:14px;color:#333;background:#fff;"
    "margin:24px}h1{font-size:18px}</style></head><body><h1>";

}  // namespace

// Each byte is checked on its own; the bytes of multi-byte UTF-8 characters are all 0x80 or above
// and pass through unchanged.
std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string resultsNoticeHtml(ResultsNotice notice, std::string_view utf8Query,
                              std::string_view retryAddress) {
    const NoticeTexts& texts = Texts[static_cast<int>(notice)];
    std::string html(Head);
    html += texts.headline;
    // Head ends by opening the title and Style begins by closing it, so the headline serves as
    // both title and h1.
    html += Style;
    html += texts.headline;
    html += "</h1><p>";
    html += texts.advice;
    html += "</p>";
    // An address outside the search prefix yields an empty query, which leaves this line out.
    if (!utf8Query.empty()) {
        html += "<p>搜索内容：<b>" + escapeHtml(utf8Query) + "</b></p>";
    }
    // The length is checked first, so a web address longer than MaxNoticeAddress gets no retry
    // link.
    if (retryAddress.size() <= MaxNoticeAddress && isWebAddress(retryAddress)) {
        html += "<p><a href=\"" + escapeHtml(retryAddress) + "\">重试</a></p>";
    }
    html += "</body></html>";
    return html;
}

std::string noticeForAddress(ResultsNotice notice, std::string_view retryAddress,
                             std::string_view searchUrlPrefix) {
    return resultsNoticeHtml(notice, queryOfSearchAddress(retryAddress, searchUrlPrefix),
                             retryAddress);
}

}  // namespace sousuo
