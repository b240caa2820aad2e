// The program's own pages in the results view: Chinese text, the query escaped, and a retry link
// only to a web address.

#include "search/results_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace sousuo {
namespace {

bool contains(const std::string& html, const std::string& part) {
    return html.find(part) != std::string::npos;
}

// The page stands for the failed navigation: the query it carries, not the field's text now.
TEST(ResultsNotice, AFailedSearchAddressShowsItsOwnQuery) {
    const std::string prefix = "https://search.test/s?ie=utf-8&word=";
    const std::string search =
        noticeForAddress(ResultsNotice::unreachable, prefix + "%E4%BD%A0%3Cb%3E&pn=10", prefix);
    EXPECT_TRUE(contains(search, "搜索内容"));
    EXPECT_TRUE(contains(search, "你&lt;b&gt;"));
    const std::string other =
        noticeForAddress(ResultsNotice::unreachable, "https://other.test/?word=x", prefix);
    EXPECT_FALSE(contains(other, "搜索内容"));
}

TEST(ResultsNotice, EscapesTheFiveHtmlCharacters) {
    EXPECT_EQ(escapeHtml("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;");
    EXPECT_EQ(escapeHtml("中文 plain"), "中文 plain");
}

TEST(ResultsNotice, ShowsWhatHappenedTheEscapedQueryAndARetryLink) {
    const std::string retry = "http://search.test/s?a=1&word=%3C";
    const std::string html =
        resultsNoticeHtml(ResultsNotice::unreachable, "<script>alert(1)</script>", retry);
    EXPECT_TRUE(contains(html, "<meta charset=\"utf-8\">"));
    EXPECT_TRUE(contains(html, "无法连接到搜索服务"));
    EXPECT_TRUE(contains(html, "请检查网络连接"));
    EXPECT_TRUE(contains(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_FALSE(contains(html, "<script>"));
    EXPECT_TRUE(contains(html, "<a href=\"http://search.test/s?a=1&amp;word=%3C\">重试</a>"));
    // No English text of the engine's: every letter outside tags and the link is the query's.
    EXPECT_FALSE(contains(html, "Could not") || contains(html, "Error"));

    const std::string ended = resultsNoticeHtml(ResultsNotice::pageEnded, "", "https://a.test/");
    EXPECT_TRUE(contains(ended, "网页已停止响应"));
    EXPECT_FALSE(contains(ended, "搜索内容"));
    EXPECT_TRUE(contains(ended, "href=\"https://a.test/\""));
}

TEST(ResultsNotice, LinksOnlyBackToAWebAddress) {
    for (const char* address :
         {"", "file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "about:blank"}) {
        SCOPED_TRACE(address);
        const std::string html = resultsNoticeHtml(ResultsNotice::unreachable, "q", address);
        EXPECT_FALSE(contains(html, "<a ")) << html;
    }
}

TEST(ResultsNotice, LinksBackOnlyToAnAddressOfAFewKiB) {
    const std::string base = "http://a.test/s?w=";
    const struct {
        std::string address;
        bool linked;
    } cases[] = {
        {base + std::string(MaxNoticeAddress - base.size(), 'x'), true},
        {base + std::string(MaxNoticeAddress - base.size() + 1, 'x'), false},
        {"http://a.test/#" + std::string(900000, '&'), false},
    };
    for (const auto& c : cases) {
        const std::string html = resultsNoticeHtml(ResultsNotice::unreachable, "q", c.address);
        EXPECT_EQ(contains(html, "<a "), c.linked) << c.address.size();
        // The page shows no more of the address than its link.
        EXPECT_LT(html.size(), 6 * MaxNoticeAddress + 1000) << c.address.size();
    }
}

}  // namespace
}  // namespace sousuo
