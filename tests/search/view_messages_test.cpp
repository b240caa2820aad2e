/*
 * Tests the view message stream. encodeViewMessage turns a message into bytes, and
 * ViewMessageReader takes bytes through feed and returns whole messages from next until none is
 * complete. Once it meets bytes it cannot accept, broken turns true and nothing more comes out. A
 * conversation of seven kinds is encoded and fed in pieces of every length, so no cut may lose,
 * repeat or reorder a message.
 */
#include "search/view_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sousuo {
namespace {

// Drains the reader: next returns empty once no whole message is buffered.
std::vector<ViewMessage> readAll(ViewMessageReader& reader) {
    std::vector<ViewMessage> messages;
    while (auto message = reader.next()) messages.push_back(*message);
    return messages;
}

// The loadPage text holds a zero byte and UTF-8, its 11 bytes given explicitly, so text must not
// end at a zero.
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
    // Piece sizes run from 1 byte to the whole stream at once.
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        ViewMessageReader reader;
        std::vector<ViewMessage> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.feed(std::string_view(stream).substr(at, piece));
            for (ViewMessage& message : readAll(reader)) got.push_back(message);
        }
        ASSERT_EQ(got, Conversation) << "in pieces of " << piece;
        EXPECT_FALSE(reader.broken());
    }
}

TEST(ViewMessages, ABrokenStreamGivesNothingMore) {
    // One past the longest text the reader accepts, appended after the byte 4 as its four raw
    // bytes in host order.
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
        reader.feed(good + bytes + good);
        // Only the good message before the bad bytes comes out; the good one after them is lost.
        EXPECT_EQ(readAll(reader).size(), 1u) << name;
        EXPECT_TRUE(reader.broken()) << name;
        // Good bytes fed after the fault still give nothing.
        reader.feed(good);
        EXPECT_FALSE(reader.next()) << name;
    }
}

}  // namespace
}  // namespace sousuo
