/*
 * Checks the framing that carries view messages: encodeViewMessage turns each message into bytes
 * and ViewMessageReader gets them back through feed, next and broken. Bytes may be fed in any
 * pieces; next gives a message only once all of its bytes are in, and returns empty otherwise.
 * Once the reader meets bytes it cannot take, it is broken and gives nothing more, even for later
 * good input. Texts over MaxViewMessageText arrive cut at a UTF-8 character boundary rather than
 * refused.
 */
#include "view/view_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/results_notice.h"

namespace sousuo {
namespace {

// Drains every message the reader has complete so far; a message whose bytes are still partly
// missing stays inside the reader.
std::vector<ViewMessage> readAll(ViewMessageReader& reader) {
    std::vector<ViewMessage> messages;
    while (auto message = reader.next()) messages.push_back(*message);
    return messages;
}

// The texts include an embedded NUL byte, a three-byte UTF-8 character and empty fields, so
// framing cannot depend on C strings or on text being present.
const std::vector<ViewMessage> Conversation = {
    {ViewMessageKind::loadUri, "http://127.0.0.1/s?word=%E4%B8%AD", ""},
    {ViewMessageKind::loadPage, std::string("<p>\0\xe4\xb8\xad</p>", 11), "about:blank"},
    {ViewMessageKind::endWebProcess, "", ""},
    {ViewMessageKind::webProcessEnded, "1", ""},
    {ViewMessageKind::responsiveness, "0", ""},
    {ViewMessageKind::newWindow, "https://a.test/linked", ""},
    {ViewMessageKind::frameCommitted, "", ""},
};

// The stream arrives cut at every place, one byte at a time included: the same messages come
// out, in order, each once.
TEST(ViewMessages, AStreamCutAnywhereGivesTheSameMessages) {
    std::string stream;
    for (const ViewMessage& message : Conversation) stream += encodeViewMessage(message);
    // Every piece size is tried, from one byte up to the whole stream fed at once.
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        ViewMessageReader reader;
        std::vector<ViewMessage> got;
        // The last piece may be shorter than the others, because substr clamps at the end of the
        // stream.
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.feed(std::string_view(stream).substr(at, piece));
            // Draining after each feed checks that a message comes out as soon as it is complete
            // and is never given twice.
            for (ViewMessage& message : readAll(reader)) got.push_back(message);
        }
        ASSERT_EQ(got, Conversation) << "in pieces of " << piece;
        EXPECT_FALSE(reader.broken());
    }
}

TEST(ViewMessages, ABrokenStreamGivesNothingMore) {
    const std::uint32_t tooLong = MaxViewMessageText + 1;
    const std::string good = encodeViewMessage({ViewMessageKind::newWindow, "", ""});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"unknown kind", std::string(1, '\0')},
        {"kind past the last", std::string(1, '\x7f')},
        {"text too long",
         "\x04" + std::string(reinterpret_cast<const char*>(&tooLong), sizeof tooLong)},
    };
    for (const auto& [name, bytes] : cases) {
        ViewMessageReader reader;
        // The good message before the bad bytes is still read; the good one after them is not.
        reader.feed(good + bytes + good);
        EXPECT_EQ(readAll(reader).size(), 1u) << name;
        EXPECT_TRUE(reader.broken()) << name;
        // Further good input is ignored once the reader is broken.
        reader.feed(good);
        EXPECT_FALSE(reader.next()) << name;
    }
}

// What the writer sends the reader takes, however long its texts: a text over the reader's limit
// arrives cut to it, and never inside a UTF-8 sequence.
TEST(ViewMessages, TheReaderTakesWhateverTheWriterSends) {
    const std::string chinese = "\xe4\xb8\xad";
    const struct {
        const char* name;
        std::string text;
        std::size_t arrives;
    } cases[] = {
        {"at the limit", std::string(MaxViewMessageText, 'a'), MaxViewMessageText},
        {"one byte over", std::string(MaxViewMessageText + 1, 'a'), MaxViewMessageText},
        {"a character across the limit", std::string(MaxViewMessageText - 1, 'a') + chinese,
         MaxViewMessageText - 1},
        {"Chinese past the limit",
         [&] {
             // The loop adds three-byte characters until the text is past the limit, so the cut
             // must fall on a multiple of three. With a limit of 10, the text would be cut to 9
             // bytes.
             std::string text;
             while (text.size() <= MaxViewMessageText) text += chinese;
             return text;
         }(),
         MaxViewMessageText / 3 * 3},
    };
    for (const auto& c : cases) {
        ViewMessageReader reader;
        // Both fields carry the same overlong text, so both must be cut the same way.
        reader.feed(encodeViewMessage({ViewMessageKind::loadPage, c.text, c.text}));
        const std::optional<ViewMessage> message = reader.next();
        ASSERT_TRUE(message) << c.name;
        EXPECT_FALSE(reader.broken()) << c.name;
        EXPECT_EQ(message->first.size(), c.arrives) << c.name;
        EXPECT_EQ(message->first, c.text.substr(0, c.arrives)) << c.name;
        EXPECT_EQ(message->second, message->first) << c.name;
    }
}

// The program's own page for a failed load, for queries and addresses that a page or the user
// can make as long as they like, goes over to the helper whole or cut, never refused.
TEST(ViewMessages, EveryNoticeReachesTheHelper) {
    // Each input is paired with every other, giving 36 notices, some of them over a megabyte.
    const std::string inputs[] = {
        std::string(1000, '&'),
        std::string(1000, '\''),
        std::string(1 << 20, '&'),
        std::string(1 << 20, '\''),
        "http://a.test/#" + std::string(900000, '&'),
        "http://a.test/?" + std::string(1 << 20, '\''),
    };
    for (const std::string& query : inputs) {
        for (const std::string& address : inputs) {
            const std::string html = resultsNoticeHtml(ResultsNotice::unreachable, query, address);
            ViewMessageReader reader;
            reader.feed(encodeViewMessage({ViewMessageKind::loadPage, html, address}));
            const std::optional<ViewMessage> message = reader.next();
            ASSERT_TRUE(message) << query.size() << " / " << address.size();
            EXPECT_FALSE(reader.broken());
            // The address must arrive whole, while the page built around it may be cut.
            EXPECT_EQ(message->second, address);
        }
    }
}

}  // namespace
}  // namespace sousuo
