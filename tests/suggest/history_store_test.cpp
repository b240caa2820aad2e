/*
 * Tests the search history and the small files beside it. HistoryStore keeps searches newest
 * first, each once, capped at MaxEntries, and refuses empty ones, ones over MaxEntryBytes and ones
 * with a line break. Given a path, it writes the list one line per entry, newest first, in a file
 * and folder only the owner can read, and load reads it back. A file that is too large, or not a
 * regular file, loads as empty and is replaced at the next search. stateFolder picks the folder
 * from the environment per platform rule, and remote suggestions stay on unless the settings
 * file's last valid line says off.
 */
#include "suggest/history_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_contents.h"
#include "suggest/settings_file.h"
#include "suggest/state_folder.h"
#include "temp_folder.h"

namespace sousuo::suggest {
namespace {

using Strings = std::vector<std::string>;

TEST(HistoryStoreTest, NewestFirstEachOnceCappedAndShortEntriesOnly) {
    HistoryStore history;
    // Recording a, b, a, empty, c: the repeated a moves to the front and the empty search is
    // dropped, giving c, a, b.
    for (const char* search : {"a", "b", "a", "", "c"}) history.record(search);
    EXPECT_EQ(history.entries(), (Strings{"c", "a", "b"}));
    // A search one byte too long and one with a line break are both refused, so the count stays at
    // three.
    history.record(std::string(HistoryStore::MaxEntryBytes + 1, 'x'));
    history.record("two\nlines");
    EXPECT_EQ(history.entries().size(), 3u);
    // After MaxEntries plus five more, the newest is q504, so MaxEntries is 500 and q0 to q4 plus
    // c, a, b have fallen off.
    for (std::size_t i = 0; i < HistoryStore::MaxEntries + 5; ++i) {
        history.record("q" + std::to_string(i));
    }
    ASSERT_EQ(history.entries().size(), HistoryStore::MaxEntries);
    EXPECT_EQ(history.entries().front(), "q504");
    EXPECT_EQ(history.entries().back(), "q5");
}

TEST(HistoryStoreTest, MatchesContainTheTypedTextNewestFirst) {
    HistoryStore history;
    for (const char* search : {"Weather", "news", "the web", "we", "web"}) history.record(search);
    // Newest first the entries are web, we, the web, news, Weather; matching ignores case and
    // finds the text anywhere, but leaves out the typed text itself, so we is never offered.
    EXPECT_EQ(history.matches("we", 3), (Strings{"web", "the web", "Weather"}));
    EXPECT_EQ(history.matches("WE", 1), (Strings{"web"}));
    EXPECT_EQ(history.matches("", 3), Strings{});
}

class HistoryFileTest : public ::testing::Test {
protected:
    testing::TempFolder folder_;
    // The store must create state/sousuo itself, since the temporary folder starts empty.
    std::string path_ = folder_.path() + "/state/sousuo/history";
};

TEST_F(HistoryFileTest, WrittenWholeForTheOwnerOnlyAndReadBack) {
    HistoryStore history(path_);
    history.record("first");
    history.record("second");
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // Only the owner may read and write the file, and only the owner may enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder_.path() + "/state/sousuo").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Newest first, every line ended by a newline, the last one included.
    EXPECT_EQ(readFileContents(path_).bytes, "second\nfirst\n");

    HistoryStore again(path_);
    again.load();
    EXPECT_EQ(again.entries(), (Strings{"second", "first"}));
    // After remove and clear the file is left empty.
    again.remove("second");
    again.clear();
    EXPECT_EQ(readFileContents(path_).bytes, "");
}

TEST_F(HistoryFileTest, ABadFileCountsAsEmptyAndIsReplacedAtTheNextSearch) {
    std::filesystem::create_directories(folder_.path() + "/state/sousuo");
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } bad[] = {
        {"too large",
         [](const std::string& path) {
             // One byte over MaxFileSize.
             std::ofstream(path) << std::string(HistoryStore::MaxFileSize + 1, 'x');
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"an empty folder",
         [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& b : bad) {
        // Removes what the previous case made; an empty folder is removed too.
        std::filesystem::remove(path_);
        b.make(path_);
        HistoryStore history(path_);
        history.load();
        EXPECT_TRUE(history.entries().empty()) << b.name;
        history.record("new");
        // Whatever was at the path, the next record leaves a file holding just the new search.
        EXPECT_EQ(readFileContents(path_).bytes, "new\n") << b.name;
    }
}

TEST_F(HistoryFileTest, ParseSkipsRepeatsAndLinesNoSearchCouldMake) {
    // parse drops the empty line, the repeated a and the 300-byte line, and keeps c though it has
    // no final newline.
    EXPECT_EQ(HistoryStore::parse("a\n\nb\na\n" + std::string(300, 'x') + "\nc"),
              (Strings{"a", "b", "c"}));
}

// XDG_STATE_HOME counts only when absolute, otherwise HOME/.local/state is used; the localAppData
// rule reads LOCALAPPDATA alone and joins with a backslash; with nothing set the folder is empty.
TEST(StateFolderTest, TheUsersStateFolderOnEachPlatform) {
    struct Case {
        StateFolderRule rule;
        const char* xdg;
        const char* home;
        const char* local;
        std::string folder;
    };
    const Case cases[] = {
        {StateFolderRule::xdg, "/x/state", "/home/u", nullptr, "/x/state/sousuo"},
        {StateFolderRule::xdg, "relative", "/home/u", nullptr, "/home/u/.local/state/sousuo"},
        {StateFolderRule::xdg, nullptr, "/home/u", nullptr, "/home/u/.local/state/sousuo"},
        {StateFolderRule::xdg, nullptr, nullptr, nullptr, ""},
        {StateFolderRule::localAppData, "/x", "/home/u", "C:\\Users\\u\\AppData\\Local",
         "C:\\Users\\u\\AppData\\Local\\sousuo"},
        {StateFolderRule::localAppData, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Answers the three names from the case and treats any other name as unset.
        const auto environment = [&c](const char* name) -> const char* {
            const std::string n = name;
            return n == "XDG_STATE_HOME" ? c.xdg
                   : n == "HOME"         ? c.home
                   : n == "LOCALAPPDATA" ? c.local
                                         : nullptr;
        };
        EXPECT_EQ(stateFolder(c.rule, environment), c.folder);
    }
}

TEST_F(HistoryFileTest, TheSettingIsOnUnlessTheFileSaysOff) {
    const std::string settings = folder_.path() + "/state/sousuo/settings";
    // With no file the setting is on.
    EXPECT_TRUE(loadSettings(settings).remoteSuggestions);  // no file
    EXPECT_TRUE(saveSettings(settings, {.remoteSuggestions = false}));
    EXPECT_FALSE(loadSettings(settings).remoteSuggestions);
    // CRLF lines are read, unknown keys and bad values are ignored, so off from the second line
    // stands.
    EXPECT_EQ(parseSettings("x=1\r\nremote-suggestions=off\r\nremote-suggestions=maybe\n"),
              (Settings{.remoteSuggestions = false}));
    // The last valid line wins, and on gives the default settings.
    EXPECT_EQ(parseSettings("remote-suggestions=off\nremote-suggestions=on"), Settings{});
}

}  // namespace
}  // namespace sousuo::suggest
