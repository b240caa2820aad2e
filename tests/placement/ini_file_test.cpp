/*
 * Tests the INI code that the position file is stored with. writeIniValue and writeIniValues are
 * run against files in a temporary folder, withIniValue and iniValueIn work on strings, and
 * readIniValue works on paths. Edits must touch only the key's line. Lookups must cope with CR, LF
 * and CR LF, spaces, quotes, ASCII case and double-byte names. Refused, unreadable or oversized
 * targets must be left exactly as they were.
 */
#include "placement/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ini_values.h"
#include "placement/position_file.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using namespace std::string_literals;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;
using testing::writeIniValue;

// The exact bytes of a first save: two one-key sections, top before left, each line ended by CR
// LF; writing the values one by one or both at once must give the same bytes.
const std::string FirstSave = "[" + TopSection + "]\r\n" + TopKey + "=120\r\n" + "[" + LeftSection +
                              "]\r\n" + LeftKey + "=-15\r\n";

TEST(IniFile, FirstSaveWritesExactlyFourLines) {
    TempFolder folder;
    const std::string oneByOne = folder / "one.ini";
    EXPECT_TRUE(writeIniValue(oneByOne, TopSection, TopKey, "120"));
    EXPECT_TRUE(writeIniValue(oneByOne, LeftSection, LeftKey, "-15"));
    EXPECT_EQ(readFile(oneByOne), FirstSave);

    const std::string together = folder / "two.ini";
    EXPECT_TRUE(
        writeIniValues(together, {{TopSection, TopKey, "120"}, {LeftSection, LeftKey, "-15"}}));
    EXPECT_EQ(readFile(together), FirstSave);

    // Reading the values back closes the round trip through the file.
    EXPECT_EQ(readIniValue(together, TopSection, TopKey), "120");
    EXPECT_EQ(readIniValue(together, LeftSection, LeftKey), "-15");
}

// before is a whole file's contents; after is what withIniValue must make of it.
struct EditCase {
    const char* name;
    std::string before;
    std::string after;  // with s / k set to v
};

// These cases fix where a new key or section goes. A last line without a line end first gets CR
// LF. A replaced line becomes k=v with no spaces and keeps its own line end.
const EditCase EditCases[] = {
    {"empty file", "", "[s]\r\nk=v\r\n"},
    {"key added after the section's last entry", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n",
     "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
    {"key added to a header without line end", "[s]", "[s]\r\nk=v\r\n"},
    {"section appended after a last line without line end", "[t]\nx=1",
     "[t]\nx=1\r\n[s]\r\nk=v\r\n"},
    {"ASCII names match in either case; the file keeps its spelling", "[S]\r\nK=1\r\n",
     "[S]\r\nK=v\r\n"},
    {"the first of two equal keys is the one read, so it is the one replaced",
     "[s]\r\nk=1\r\nk=2\r\n", "[s]\r\nk=v\r\nk=2\r\n"},
    {"LF file", "[s]\nk=1\nz=2\n", "[s]\nk=v\nz=2\n"},
    {"comments, blank lines and other sections stay; the spaces around = go with the old value",
     "; placed by hand\r\n[t]\r\ncolour=red\r\n\r\n[s]\r\n; the top edge\r\nk = 5\r\nextra=1\r\n",
     "; placed by hand\r\n[t]\r\ncolour=red\r\n\r\n[s]\r\n; the top edge\r\nk=v\r\nextra=1\r\n"},
    {"an LF line amid CR LF lines keeps its end; the last line without one gets CR LF",
     "[t]\r\nx=1\r\n[s]\nk=6", "[t]\r\nx=1\r\n[s]\nk=v\r\n"},
};

TEST(IniFile, EditsTouchOnlyTheLineOfTheKey) {
    for (const EditCase& c : EditCases) {
        // After each edit the value must read back, so withIniValue and iniValueIn agree on which
        // line is the key's, including the first of two equal keys.
        EXPECT_EQ(withIniValue(c.before, "s", "k", "v"), c.after) << c.name;
        EXPECT_EQ(iniValueIn(c.after, "s", "k"), "v") << c.name;
    }
}

struct LookupCase {
    const char* name;
    std::string contents;
    std::string section;
    std::string key;
    Text value;
};

// An expected empty Text covers a missing section or key as well as an empty value, since the
// reader gives "" for all of them; the s suffix keeps embedded zero bytes in the string instead of
// ending it there.
const LookupCase LookupCases[] = {
    {"CR LF", "[a]\r\nx=1\r\n[s]\r\nk=42\r\n", "s", "k", "42"},
    {"LF", "[a]\nx=1\n[s]\nk=42\n", "s", "k", "42"},
    {"CR", "[a]\rx=1\r[s]\rk=42\r", "s", "k", "42"},
    {"white space around names and value", "  [ s ]  \n\t k \t=  4 2 \t\n", "s", "k", "4 2"},
    {"quotes around the whole value", "[s]\nk=\"12\"\n", "s", "k", "12"},
    {"ASCII case", "[Window]\nTop=7\n", "wINDOW", "tOP", "7"},
    {"GB names", "[" + TopSection + "]\r\n" + TopKey + "=9\r\n", TopSection, TopKey, "9"},
    {"a trail byte that looks like a letter is not folded", "[\x81\x41]\nk=1\n", "\x81\x61", "k",
     ""},
    {"a trail byte 5D is no closing bracket", "[\x81\x5D]\nk=3\n", "\x81\x5D", "k", "3"},
    {"missing section", "[t]\nk=1\n", "s", "k", ""},
    {"missing key", "[s]\nj=1\n", "s", "k", ""},
    {"key of another section", "[s]\nj=1\n[t]\nk=2\n", "s", "k", ""},
    {"only the first section of a name is read", "[s]\nj=1\n[s]\nk=2\n", "s", "k", ""},
    {"empty value", "[s]\nk=\n", "s", "k", ""},
    {"a line without = is no key", "[s]\nk\nk=5\n", "s", "k", "5"},
    {"garbage", "\0\xFF[\xFF\n==\n]]\n"s, "s", "k", ""},
    {"a zero byte ends the value",
     "[s]\nk=1\0"
     "2\n"s,
     "s", "k", "1"},
};

TEST(IniFile, LookupsHandleLineEndsSpacesQuotesCaseAndDoubleByteNames) {
    for (const LookupCase& c : LookupCases) {
        EXPECT_EQ(iniValueIn(c.contents, c.section, c.key), c.value) << c.name;
    }
}

// Leading control bytes and spaces are trimmed from the names asked for before matching; a key
// that trims to nothing matches nothing, not even the line "=2", and a missing path or a folder
// reads as "".
TEST(IniFile, ReadTrimsLeadingControlBytesOfNamesAndGivesNothingForEmptyNames) {
    TempFolder folder;
    const std::string path = folder / "a.ini";
    writeFile(path, "[s]\r\nk=1\r\n=2\r\n");
    EXPECT_EQ(readIniValue(path, "\x01\x1F s", "\t k"), "1");
    EXPECT_EQ(readIniValue(path, "s", " \x01"), "");
    EXPECT_EQ(readIniValue(path, "", "k"), "");
    EXPECT_EQ(readIniValue(folder / "missing.ini", "s", "k"), "");
    EXPECT_EQ(readIniValue(folder.path(), "s", "k"), "");  // a folder, not a file
}

// The value holds '1' at the last byte kept and '2' at the first byte dropped, so read.back()
// shows exactly where the cut fell.
TEST(IniFile, LongValueIsCutAt10239Bytes) {
    TempFolder folder;
    const std::string path = folder / "a.ini";
    std::string value(20000, '7');
    value[MaxIniValueSize - 1] = '1';
    value[MaxIniValueSize] = '2';
    writeFile(path, "[s]\r\nk=" + value + "\r\n");
    const Text read = readIniValue(path, "s", "k");
    ASSERT_EQ(read.size(), MaxIniValueSize);
    EXPECT_EQ(read.back(), '1');
}

TEST(IniFile, RefusedWritesLeaveTheFileAlone) {
    TempFolder folder;
    const std::string path = folder / "a.ini";
    const std::string before = "[s]\r\nk=1\r\n";
    writeFile(path, before);
    // Each refused setting is batched with a valid one, so the whole batch must be refused and not
    // even "ok" may reach the file; refused are empty names, = in a key, line ends in a value or
    // section, and a zero byte in a value.
    const IniSetting refused[] = {
        {"", "k", "2"},         {"s", "", "2"},      {"s", "k=j", "2"},
        {"s", "k", "2\r\nx=3"}, {"s\n[t", "k", "2"}, {"s", "k", "2\0"s},
    };
    for (const IniSetting& setting : refused) {
        EXPECT_FALSE(writeIniValues(path, {{"s", "ok", "1"}, setting}))
            << setting.section << "/" << setting.key << "/" << setting.value;
        EXPECT_EQ(readFile(path), before);
    }
    // Something that is there but cannot be read is not overwritten with our lines.
    std::filesystem::create_directory(folder / "dir.ini");
    // The write fails rather than putting a file where the folder is, and is_directory checks the
    // folder survived.
    EXPECT_FALSE(writeIniValue(folder / "dir.ini", "s", "k", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));
}

// A file too large to be read is no position file of ours: it gives nothing and is never
// written over, as an unreadable one is.
TEST(IniFile, AFileFarTooLargeForAPositionFileIsLeftAlone) {
    TempFolder folder;
    const std::string huge = folder / "huge.ini";
    writeFile(huge, "[s]\r\nk=1\r\n");
    // resize_file pads the file with zero bytes, leaving its first ten bytes as written, so
    // readFile can still check they were not replaced.
    std::filesystem::resize_file(huge, 17 * 1024 * 1024);
    EXPECT_EQ(readIniValue(huge, "s", "k"), "");
    EXPECT_FALSE(writeIniValue(huge, "s", "k", "2"));
    // An unchanged size shows that no write truncated or rewrote the file.
    EXPECT_EQ(std::filesystem::file_size(huge), 17u * 1024 * 1024);
    EXPECT_EQ(readFile(huge).substr(0, 10), "[s]\r\nk=1\r\n");
}

}  // namespace
}  // namespace sousuo
