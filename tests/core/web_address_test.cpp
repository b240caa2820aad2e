// The address rules: what a page, a drop and the desktop's browser may open, and which redirects
// a download may follow.

#include "core/web_address.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/ascii.h"

namespace sousuo {
namespace {

TEST(WebAddress, EachUseOpensOnlyItsForms) {
    struct Case {
        std::string address;
        bool page;
        bool drop;
        bool desktop;
    };
    const std::string longest = "http://a.test/" + std::string(MaxDesktopAddress - 14, 'x');
    // clang-format off
    const Case cases[] = {
        // address                                        page   drop   desktop
        {"http://127.0.0.1:8731/sousuo/",                 true,  true,  true},
        {"https://a.test",                                true,  true,  true},
        {"HTTPS://A.test/s?wd=%E6%90%9C#top",             true,  true,  true},
        {"hTtP://a.test:8080/x@y?to=a@b.test#@top",       true,  true,  true},
        {"http://[::1]:8731/",                            true,  true,  true},
        {"http://a.test?q",                               true,  true,  true},
        // IDN hosts pass as their bytes; a percent-escaped host never reaches the desktop.
        {"http://\xE4\xBE\x8B\xE5\xAD\x90.test/",         true,  true,  true},
        {"http://xn--fsqu00a.test/",                      true,  true,  true},
        {"http://%65xample.test/",                        true,  true,  false},
        {"http://a.test%40evil.test/",                    true,  true,  false},
        {"http://a.test/%40evil",                         true,  true,  true},
        // Without "//", an engine reads the rest against the page it is on.
        {"http:a.test",                                   false, false, false},
        {"http:/a.test/",                                 false, false, false},
        {"http:\\\\a.test/",                              false, false, false},
        {"http:",                                         false, false, false},
        {"http://",                                       false, false, false},
        {"https:///etc/passwd",                           false, false, false},
        {"http://:80/",                                   false, false, false},
        {"http://[]/",                                    false, false, false},
        {"http://[::1/",                                  false, false, false},
        {"http://[::1]x/",                                false, false, false},
        // User-info shows one host and opens another.
        {"http://www.example.com@evil.example/",          false, false, false},
        {"https://user:pass@a.test/",                     false, false, false},
        {"http://@a.test/",                               false, false, false},
        {"http://a.test\\@evil.test/",                    true,  true,  true},
        // Spaces and control characters, anywhere.
        {" http://a.test/",                               false, false, false},
        {"http://a b.test/",                              false, false, false},
        {"http://a.test/x\r\nhttps://b.test/",            false, false, false},
        {"http://a.test/\t",                              false, false, false},
        {"http://a.test/\x7F",                            false, false, false},
        // The empty frames a page makes, and no other about: page.
        {"about:blank",                                   true,  false, false},
        {"About:Blank#top",                               true,  false, false},
        {"about:srcdoc",                                  true,  false, false},
        {"about:blank?x",                                 false, false, false},
        {"about:blankx",                                  false, false, false},
        {"about:home",                                    false, false, false},
        {"about:",                                        false, false, false},
        // Scripts and pages made of the address itself.
        {"javascript:alert(1)",                           false, false, false},
        {"JavaScript:void(document.body.style.background='red')", false, false, false},
        {"vbscript:msgbox(1)",                            false, false, false},
        {"data:text/html,<b>x</b>",                       false, false, false},
        // Local files: only the user's own drop.
        {"file:///etc/passwd",                            false, true,  false},
        {"FILE:///C:/Users/a/page%20one.html",            false, true,  false},
        {"file://server/share/page.html",                 false, true,  false},
        {"file:///tmp/a page.html",                       false, false, false},
        {"file:/etc/passwd",                              false, false, false},
        {"C:\\Windows\\win.ini",                          false, false, false},
        {"\\\\server\\share\\page.html",                  false, false, false},
        // Other handlers' schemes, and words.
        {"ftp://a.test/",                                 false, false, false},
        {"httpx://a.test/",                               false, false, false},
        {"mailto:a@b.test",                               false, false, false},
        {"ms-settings:privacy",                           false, false, false},
        {"res://ieframe.dll/navcancl.htm",                false, false, false},
        {"mk:@MSITStore:C:\\x.chm::/a.htm",               false, false, false},
        {"calc",                                          false, false, false},
        {"plain dropped words",                           false, false, false},
        {"",                                              false, false, false},
        // The desktop's length limit.
        {longest,                                         true,  true,  true},
        {longest + "x",                                   true,  true,  false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 80));
        EXPECT_EQ(pageMayOpen(c.address), c.page);
        EXPECT_EQ(dropMayOpen(c.address), c.drop);
        EXPECT_EQ(desktopMayOpen(c.address), c.desktop);
        EXPECT_EQ(isWebAddress(c.address), c.page && !startsWithNoCase(c.address, "about:"));
    }
}

TEST(WebAddress, ADroppedTextCarriesItsFirstLineTrimmed) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.test/", "http://a.test/"},
        {" \t http://a.test/x y \t\r\nsecond line", "http://a.test/x y"},
        {"first\nsecond", "first"},
        {"\nsecond", ""},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& [text, address] : cases) EXPECT_EQ(droppedTextAddress(text), address) << text;
}

TEST(WebAddress, ADownloadNeverLeavesHttpsOnceItHasReachedIt) {
    const struct {
        const char* from;
        const char* to;
        bool follows;
    } cases[] = {
        {"http://a.test/x", "http://b.test/y", true},
        {"http://a.test/x", "https://b.test/y", true},
        {"https://a.test/x", "https://b.test/y", true},
        {"HTTPS://a.test/x", "hTTps://a.test/y", true},
        {"https://a.test/x", "http://a.test/x", false},
        {"https://a.test/x", "HTTP://a.test/x", false},
        {"Https://a.test/x", "http://a.test/x", false},
        {"https://a.test/x", "ftp://a.test/x", false},
        {"https://a.test/x", "", false},
        {"https:", "http://a.test/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mayFollowRedirect(c.from, c.to), c.follows) << c.from << " -> " << c.to;
    }
}

}  // namespace
}  // namespace sousuo
