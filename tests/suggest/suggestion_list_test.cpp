/*
 * Tests SuggestionList on its own. typed() takes the text and its history matches and returns a
 * generation. addRemote adds server rows only for the current generation, once per generation, and
 * only while the list is open. History rows come first and server rows follow without repeats, up
 * to MaxRows. The arrow keys and escape move between the rows and the typed text, and only a
 * selected history row can be removed.
 */
#include "suggest/suggestion_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sousuo::suggest {
namespace {

using Strings = std::vector<std::string>;

// History rows are marked "h:" so a test can check which kind each row is.
Strings texts(const SuggestionList& list) {
    Strings out;
    for (const Row& row : list.rows()) out.push_back((row.history ? "h:" : "") + row.text);
    return out;
}

TEST(SuggestionListTest, HistoryFirstThenTheServersRowsWithoutRepeats) {
    SuggestionList list;
    // Four history entries are given, but only the first three become rows.
    const auto generation = list.typed("we", {"web", "weather", "west", "wet"});
    EXPECT_TRUE(list.open());
    EXPECT_EQ(texts(list), (Strings{"h:web", "h:weather", "h:west"}));
    Strings remote;
    for (int i = 0; i < 12; ++i) remote.push_back("we" + std::to_string(i));
    // "weather" leads the server's rows but is already a history row, so it is skipped: row 3 is
    // we0, row 9 is we6, and the list stops at MaxRows.
    remote.insert(remote.begin(), "weather");
    EXPECT_TRUE(list.addRemote(generation, remote));
    ASSERT_EQ(list.rows().size(), SuggestionList::MaxRows);
    EXPECT_EQ(texts(list)[3], "we0");
    EXPECT_EQ(texts(list)[9], "we6");
}

TEST(SuggestionListTest, LateRowsNeverMoveTheSelectionNorReachAnotherText) {
    SuggestionList list;
    // The second typed call makes the first generation stale.
    const auto old = list.typed("w", {});
    const auto current = list.typed("we", {"web"});
    // The selection is set before the server rows arrive; the rows are added below it without
    // moving it or changing the field text.
    EXPECT_EQ(list.down(), "web");
    EXPECT_FALSE(list.addRemote(old, {"wrong"}));  // asked for an older text
    EXPECT_TRUE(list.addRemote(current, {"wet", "west"}));
    EXPECT_EQ(list.selected(), 0u);
    EXPECT_EQ(list.fieldText(), "web");
    EXPECT_FALSE(list.addRemote(current, {"again"}));  // the generation has its rows
    EXPECT_EQ(texts(list), (Strings{"h:web", "wet", "west"}));
    list.close();
    // A closed list takes no rows even for the current generation.
    EXPECT_FALSE(list.addRemote(current, {"after close"}));
    EXPECT_FALSE(list.open());
}

TEST(SuggestionListTest, ArrowsWalkTheRowsAndUpFromTheFirstGivesBackTheTypedText) {
    SuggestionList list;
    // Rows are "ab" and "ac", with no history.
    list.addRemote(list.typed("a", {}), {"ab", "ac"});
    EXPECT_EQ(list.up(), "a");  // nothing selected: stays
    EXPECT_EQ(list.down(), "ab");
    EXPECT_EQ(list.down(), "ac");
    EXPECT_EQ(list.down(), "ac");  // the last row stays
    EXPECT_EQ(list.up(), "ab");
    EXPECT_EQ(list.up(), "a");
    // Going up from the first row clears the selection as well as giving back the typed text.
    EXPECT_FALSE(list.selected());
}

TEST(SuggestionListTest, EscapeFirstPutsBackTheTypedTextThenCloses) {
    SuggestionList list;
    list.addRemote(list.typed("a", {}), {"ab"});
    list.down();
    EXPECT_EQ(list.escape(), SuggestionList::EscapeResult::restoredTyped);
    EXPECT_EQ(list.fieldText(), "a");
    EXPECT_TRUE(list.open());
    EXPECT_EQ(list.escape(), SuggestionList::EscapeResult::closed);
    EXPECT_FALSE(list.open());
    EXPECT_EQ(list.down(), "a");  // a closed list has no rows to walk
}

// Rows are h:ab and then ac; two downs reach the server row "ac", and one up returns to the
// history row.
TEST(SuggestionListTest, OnlyASelectedHistoryRowIsRemoved) {
    SuggestionList list;
    list.addRemote(list.typed("a", {"ab"}), {"ac"});
    EXPECT_FALSE(list.removeSelectedHistory());  // nothing selected
    list.down();
    list.down();
    EXPECT_FALSE(list.removeSelectedHistory());  // a server's row
    list.up();
    EXPECT_EQ(list.removeSelectedHistory(), "ab");
    EXPECT_EQ(texts(list), (Strings{"ac"}));
    // Removing the row also puts the typed text back in the field.
    EXPECT_EQ(list.fieldText(), "a");
}

}  // namespace
}  // namespace sousuo::suggest
