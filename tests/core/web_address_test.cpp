// Which addresses are web addresses, and which redirects a download may follow.

#include "core/web_address.h"

#include <gtest/gtest.h>

namespace sousuo {
namespace {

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

TEST(WebAddress, OnlyHttpAndHttpsInAnyCase) {
    for (const char* address : {"http://a.test/", "HTTPS://a.test/", "http:", "hTtPs:x"}) {
        EXPECT_TRUE(isWebAddress(address)) << address;
    }
    for (const char* address : {"", "http", "https//a.test", "file:///", "ftp://a", " http://a"}) {
        EXPECT_FALSE(isWebAddress(address)) << address;
    }
}

}  // namespace
}  // namespace sousuo
