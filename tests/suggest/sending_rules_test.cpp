/*
 * Checks sendVerdict, which decides whether a typed query may be sent for suggestions. Ordinary
 * phrases, numbers, host-like words inside a phrase and short mixed words are sent. Blank text,
 * text over 100 characters, addresses, file paths, e-mail addresses and password-like words each
 * get their own verdict instead of being sent.
 */
#include "suggest/sending_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace sousuo::suggest {
namespace {

// One query and the verdict it should get.
struct Case {
    std::string query;
    SendVerdict verdict;
};

TEST(SendingRulesTest, OnlyWhatReadsLikeASearchIsSent) {
    // 100 copies of one three-byte character: 300 bytes but 100 characters, which is still sent,
    // while adding one ASCII letter gives tooLong, so the limit counts characters.
    const std::string hundredHan = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "\xE6\x90\x9C";  // 搜
        return s;
    }();
    // The last three cases mark the password line: eight characters with mixed case and a digit
    // and no space are passwordLike, while seven characters or a space are sent.
    const Case cases[] = {
        {"weather tomorrow", SendVerdict::send},
        {"\xE5\xA4\xA9\xE6\xB0\x94", SendVerdict::send},  // 天气
        {"c++ 20", SendVerdict::send},
        {"node.js tutorial", SendVerdict::send},  // a host-like word inside a phrase
        {"3.14", SendVerdict::send},
        {"iphone15", SendVerdict::send},  // digits and one kind of letter
        {"", SendVerdict::empty},
        {"   ", SendVerdict::empty},
        {hundredHan, SendVerdict::send},  // 100 characters, 300 bytes
        {hundredHan + "a", SendVerdict::tooLong},
        {"https://example.com/a", SendVerdict::addressLike},
        {"HTTP://x", SendVerdict::addressLike},
        {"ftp://files", SendVerdict::addressLike},
        {"mailto:me", SendVerdict::addressLike},
        {"javascript:alert(1)", SendVerdict::addressLike},
        {"www.example", SendVerdict::addressLike},
        {"example.com", SendVerdict::addressLike},
        {"intranet.corp.example/wiki?page=1", SendVerdict::addressLike},
        {"192.168.1.10:8080", SendVerdict::addressLike},
        {"localhost:3000", SendVerdict::addressLike},
        {"/etc/passwd", SendVerdict::pathLike},
        {"~/notes.txt", SendVerdict::pathLike},
        {"../secret", SendVerdict::pathLike},
        {"C:\\Users\\me", SendVerdict::pathLike},
        {"\\\\server\\share", SendVerdict::pathLike},
        {"someone@example.com", SendVerdict::emailLike},
        {"Tr0ub4dor3x", SendVerdict::passwordLike},
        {"aB3defgh", SendVerdict::passwordLike},
        {"aB3defg", SendVerdict::send},    // shorter than a password
        {"aB3 defgh", SendVerdict::send},  // has a space
    };
    // The query itself is printed when its verdict is wrong.
    for (const Case& c : cases) {
        EXPECT_EQ(sendVerdict(c.query), c.verdict) << c.query;
    }
}

}  // namespace
}  // namespace sousuo::suggest
