/*
 * Tests how the window place is saved to and restored from peizhi.ini through a FakeApp whose run
 * and configuration directories are temporary folders. restorePosition reads both edges and writes
 * them to the main window only if a strip there would show on a known screen. savePosition
 * replaces the file by way of a temporary file and a rename, keeping other lines and permissions.
 * It refuses rather than damage a file it cannot write. Further tests cover which folder holds the
 * file, runDirectory, and how setFileAttributes maps attribute bits onto the owner's write
 * permission.
 */
#include "placement/position_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/file_attributes.h"
#include "fake_window.h"
#include "placement/ini_file.h"
#include "placement/position_file.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::ownerMayWrite;
using testing::permissionsOf;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// These helpers build the exact lines a save writes, header then key, each ending in CR LF;
// positionFile puts top before left, the order a first save uses.
std::string topLines(const std::string& value) {
    return "[" + TopSection + "]\r\n" + TopKey + "=" + value + "\r\n";
}
std::string leftLines(const std::string& value) {
    return "[" + LeftSection + "]\r\n" + LeftKey + "=" + value + "\r\n";
}
std::string positionFile(const std::string& top, const std::string& left) {
    return topLines(top) + leftLines(left);
}

// The fakes with the run directory and the configuration directory in fresh folders.
class PositionStore : public ::testing::Test {
protected:
    // Each test gets fresh, empty folders, so no file from an earlier test can be found.
    PositionStore() {
        app_.context.runDirectory = run_.path();
        app_.context.userConfigDir = config_.path();
        // The primary monitor of the fake, and a second one to its right.
        app_.desktop.screens = {Rect{0, 0, 1280, 1024}, Rect{1280, 0, 1920, 1080}};
    }

    // The file is expected beside the executable while the run directory is writable.
    std::string filePath() const { return run_ / "peizhi.ini"; }
    std::vector<std::string> writes() const { return app_.log.matching("write "); }
    // Sets the fake window's edges, as a drag would, so that savePosition has a place to store.
    void placeWindow(int left, int top) {
        app_.window.set(Control::mainWindow, prop::left, std::int32_t{left});
        app_.window.set(Control::mainWindow, prop::top, std::int32_t{top});
    }
    Text storedTop() const { return readIniValue(filePath(), TopSection, TopKey); }
    Text storedLeft() const { return readIniValue(filePath(), LeftSection, LeftKey); }

    TempFolder run_;
    TempFolder config_;
    FakeApp app_;
};

// file is nullopt for no file at all; writes is the exact log restorePosition must leave.
struct RestoreCase {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> writes;
};

const std::vector<std::string> NoWrites;
// In the log, property 1 of the main window is the top and 0 is the left, and the top comes first.
std::vector<std::string> placed(int top, int left) {
    return {"write mainWindow.1=" + std::to_string(top),
            "write mainWindow.0=" + std::to_string(left)};
}

// Both edges must be present and non-empty to move anything. 'abc' restores as 0 and '120px' as
// 120. The screens are 0 to 1280 by 0 to 1024 and 1280 to 3200 by 0 to 1080. Left -454 still shows
// a column on the primary screen but -455 does not. Top 1080 lies below both screens, and top 1024
// with left 100 is below the primary and left of the second.
const RestoreCase RestoreCases[] = {
    {"no file", std::nullopt, NoWrites},
    {"only the top section", topLines("120"), NoWrites},
    {"only the left section", leftLines("340"), NoWrites},
    {"an empty value", positionFile("120", ""), NoWrites},
    {"both sections, top first", positionFile("120", "340"), placed(120, 340)},
    {"sections in the other order", leftLines("340") + topLines("120"), placed(120, 340)},
    {"not a number", positionFile("abc", "340"), placed(0, 340)},
    {"a number with a unit", positionFile("120px", "340"), placed(120, 340)},
    {"negative left edge", positionFile("120", "-15"), placed(120, -15)},
    {"partly off the left of the primary monitor", positionFile("100", "-400"), placed(100, -400)},
    {"partly above the primary monitor", positionFile("-20", "100"), placed(-20, 100)},
    {"one pixel on the primary monitor", positionFile("100", "-454"), placed(100, -454)},
    {"on the second monitor", positionFile("900", "2500"), placed(900, 2500)},
    {"off every monitor", positionFile("5000", "-9000"), NoWrites},
    {"just left of the primary monitor", positionFile("100", "-455"), NoWrites},
    {"just below both monitors", positionFile("1080", "1500"), NoWrites},
    {"below the primary, left of the second", positionFile("1024", "100"), NoWrites},
    {"just right of the second monitor", positionFile("100", "3200"), NoWrites},
    {"garbage", std::string("\xFF\xFE\0[[=\r\r\n", 9), NoWrites},
};

TEST_F(PositionStore, RestoreAppliesBothEdgesWhenTheStripWouldShow) {
    for (const RestoreCase& c : RestoreCases) {
        // Clears the last case's file, so the no-file case really finds none.
        std::filesystem::remove(filePath());
        if (c.file) writeFile(filePath(), *c.file);
        app_.log.clear();
        restorePosition(app_.context);
        EXPECT_EQ(writes(), c.writes) << c.name;
        // Restoring never changes the file, also where its place was not applied.
        if (c.file) {
            EXPECT_EQ(readFile(filePath()), *c.file) << c.name;
        }
    }
}

// With no screen to check against, even a place far off every screen is applied as read.
TEST_F(PositionStore, RestoreAppliesThePlaceWhenNoMonitorIsKnown) {
    app_.desktop.screens.clear();
    writeFile(filePath(), positionFile("5000", "-9000"));
    restorePosition(app_.context);
    EXPECT_EQ(writes(), placed(5000, -9000));
}

// Left -15 and top 120 are saved top first, and no temporary file is left; a fresh FakeApp on the
// same folder restores that place, as a next run would.
TEST_F(PositionStore, SaveWritesTheFourLinesThatTheNextRunRestores) {
    placeWindow(-15, 120);
    savePosition(app_.context);
    EXPECT_EQ(readFile(filePath()), positionFile("120", "-15"));
    EXPECT_EQ(run_.names(), std::vector<std::string>{"peizhi.ini"});

    FakeApp next;
    next.context.runDirectory = run_.path();
    restorePosition(next.context);
    EXPECT_EQ(next.log.matching("write "), placed(120, -15));
}

// A leading comment line and an unrelated section survive, and mode 0640 is still set on the
// replaced file.
TEST_F(PositionStore, SaveKeepsTheFilesOtherLinesAndPermissions) {
    writeFile(filePath(), "; mine\r\n" + positionFile("1", "2") + "[other]\r\nx=y\r\n");
    ::chmod(filePath().c_str(), 0640);
    placeWindow(340, 120);
    savePosition(app_.context);
    EXPECT_EQ(readFile(filePath()),
              "; mine\r\n" + positionFile("120", "340") + "[other]\r\nx=y\r\n");
    EXPECT_EQ(permissionsOf(filePath()), 0640u);
}

// Saves killed before their rename leave their temporary files; the next save clears them, but
// not the pending file of a save that another running process is making.
TEST_F(PositionStore, SaveRemovesWhatKilledSavesLeftBehind) {
    writeFile(filePath(), positionFile("1", "2"));
    // The parent process is alive, so a temporary name with its id counts as another running save
    // and must stay; ids of 999999999 are taken as dead, while "tmpx" is no id and another file's
    // base name is not ours, so both stay.
    const std::string running = "peizhi.ini.tmp" + std::to_string(::getppid()) + ".0";
    const std::vector<std::string> planted = {"peizhi.ini.tmp999999999.0",
                                              "peizhi.ini.tmp999999999.7", running,
                                              "peizhi.ini.tmpx.1", "other.ini.tmp999999999.0"};
    for (const std::string& name : planted) writeFile(run_ / name, "[half");
    placeWindow(340, 120);
    savePosition(app_.context);
    EXPECT_EQ(readFile(filePath()), positionFile("120", "340"));
    std::vector<std::string> kept = {"other.ini.tmp999999999.0", "peizhi.ini", running,
                                     "peizhi.ini.tmpx.1"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(run_.names(), kept);
}

// Listed in the order the save reaches them; the tests tell before from after the rename by
// comparing with renameOverTarget.
const ReplaceStep AllSteps[] = {ReplaceStep::createTemporary, ReplaceStep::writeTemporary,
                                ReplaceStep::syncTemporary, ReplaceStep::renameOverTarget,
                                ReplaceStep::syncDirectory};

TEST_F(PositionStore, SaveInterruptedAtAnyStepLeavesTheOldOrTheNewFile) {
    const std::string oldFile = "; mine\r\n" + positionFile("1", "2");
    const std::string newFile = "; mine\r\n" + positionFile("120", "340");
    placeWindow(340, 120);
    // The hook runs at each step, and returning false makes that step fail. At every call the
    // target must be whole: old before the rename, new after it. Only syncDirectory lies past
    // renameOverTarget, so only a cut there leaves the new file.
    for (const ReplaceStep cut : AllSteps) {
        const auto step = static_cast<int>(cut);
        writeFile(filePath(), oldFile);
        // What a crash at each step up to the cut would leave: the old file until the rename
        // has happened, the new one after it, and never anything in between.
        const bool renamed = cut > ReplaceStep::renameOverTarget;
        savePosition(app_.context, [&](ReplaceStep at) {
            const bool afterRename = at > ReplaceStep::renameOverTarget;
            EXPECT_EQ(readFile(filePath()), afterRename ? newFile : oldFile)
                << "cut at " << step << ", seen at " << static_cast<int>(at);
            return at != cut;
        });
        EXPECT_EQ(readFile(filePath()), renamed ? newFile : oldFile) << "cut at " << step;
        // The failed step cleans up after itself: no temporary file stays behind.
        EXPECT_EQ(run_.names(), std::vector<std::string>{"peizhi.ini"}) << "cut at " << step;
        // Whatever the failure, the owner must still be able to write the file.
        EXPECT_TRUE(ownerMayWrite(filePath()));
    }
}

// mode is set on the file itself, which is the link's target when throughLink is set.
struct RefusedSaveCase {
    const char* name;
    std::string contents;
    mode_t mode;
    bool throughLink;  // peizhi.ini is a link to the file
};

// A save that is refused leaves everything at the path as it was: the contents, the permissions
// (also of a link's target) and the link itself.
TEST_F(PositionStore, ARefusedSaveChangesNothing) {
    // About 80 KiB of comment bytes, which is enough for savePosition to refuse the file.
    const std::string large =
        positionFile("1", "2") + "[mine]\r\n" + std::string(80 * 1024, ';') + "\r\n";
    const RefusedSaveCase cases[] = {
        {"a read-only file", positionFile("1", "2"), 0444, false},
        {"a link to a read-only file", positionFile("1", "2"), 0444, true},
        {"a link to a file nobody may write", positionFile("1", "2"), 0400, true},
        {"a file too large to read", large, 0644, false},
    };
    placeWindow(340, 120);
    for (const RefusedSaveCase& c : cases) {
        // The target lives in a separate folder, so the run directory still holds only the link.
        const TempFolder elsewhere;
        const std::string file = c.throughLink ? elsewhere / "target.ini" : filePath();
        std::filesystem::remove(filePath());
        writeFile(file, c.contents);
        ::chmod(file.c_str(), c.mode);
        if (c.throughLink) std::filesystem::create_symlink(file, filePath());

        savePosition(app_.context);
        EXPECT_EQ(readFile(file), c.contents) << c.name;
        EXPECT_EQ(permissionsOf(file), c.mode) << c.name;
        EXPECT_EQ(std::filesystem::is_symlink(filePath()), c.throughLink) << c.name;
        // A refused save leaves no temporary file behind.
        EXPECT_EQ(run_.names(), std::vector<std::string>{"peizhi.ini"}) << c.name;
    }
}

// Neither folder exists, so the run directory cannot be written; the save creates the
// configuration path's missing parents and sousuo/peizhi.ini below them, and a next run reads it
// back.
TEST_F(PositionStore, FileGoesToTheConfigurationFolderWhenTheRunDirectoryIsNotWritable) {
    app_.context.runDirectory = run_ / "not-there";
    app_.context.userConfigDir = config_ / "not-yet/config";
    const std::string inConfig = config_ / "not-yet/config/sousuo/peizhi.ini";
    EXPECT_EQ(positionFilePath(app_.context), inConfig);

    placeWindow(340, 120);
    savePosition(app_.context);
    EXPECT_EQ(readFile(inConfig), positionFile("120", "340"));

    FakeApp next;
    next.context.runDirectory = app_.context.runDirectory;
    next.context.userConfigDir = app_.context.userConfigDir;
    restorePosition(next.context);
    EXPECT_EQ(next.log.matching("write "), placed(120, 340));
}

TEST_F(PositionStore, ReadsLookWhereWritesGoWhenTheRunDirectoryIsReadOnly) {
    // The superuser ignores the 0555 mode, so the run directory would stay writable and the
    // expected path would be wrong.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
    writeFile(filePath(), positionFile("1", "2"));
    ::chmod(run_.path().c_str(), 0555);
    const std::string inConfig = config_ / "sousuo/peizhi.ini";
    EXPECT_EQ(positionFilePath(app_.context), inConfig);
    // Reads use the configuration file, which does not exist yet, so the 1 and 2 beside the
    // executable are not applied.
    restorePosition(app_.context);
    EXPECT_EQ(writes(), NoWrites);  // the file beside the executable is not the one in use
    placeWindow(340, 120);
    savePosition(app_.context);
    EXPECT_EQ(readFile(inConfig), positionFile("120", "340"));
    // The save goes to the configuration file and leaves the old file untouched.
    EXPECT_EQ(readFile(filePath()), positionFile("1", "2"));
}

TEST_F(PositionStore, WritableRunDirectoryKeepsTheFileBesideTheExecutable) {
    EXPECT_EQ(positionFilePath(app_.context), run_ / "peizhi.ini");
    placeWindow(340, 120);
    savePosition(app_.context);
    // A writable run directory means nothing is created in the configuration folder.
    EXPECT_TRUE(config_.names().empty());
}

TEST_F(PositionStore, WithNoFolderKnownNothingIsReadOrWritten) {
    app_.context.runDirectory.clear();
    app_.context.userConfigDir.clear();
    // With both folders empty, the path is empty and neither save nor restore touches the window.
    EXPECT_EQ(positionFilePath(app_.context), "");
    savePosition(app_.context);
    restorePosition(app_.context);
    EXPECT_EQ(writes(), NoWrites);
}

TEST(RunDirectory, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = runDirectory();
    ASSERT_FALSE(folder.empty());
    // The folder has no trailing slash and holds the test binary, placement_tests.
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/placement_tests"));
}

struct AttributeCase {
    mode_t before;
    std::uint32_t attributes;
    mode_t after;
};

// Only the owner's write bit follows the read-only bit. 0644 with it gives 0444, 0444 without it
// gives 0644, and 0664 gives 0464 because group write stays. Set-id bits are cleared.
TEST(SetFileAttributes, ReadOnlyIsTheOwnersWritePermission) {
    const AttributeCase cases[] = {
        {0644, 0x01, 0444},                        // read-only
        {0444, 0x02, 0644},                        // hidden alone gives the write permission back
        {0600, 0x24, 0600},                        // system and archive change nothing else
        {0440, 0x20, 0640},  {0644, 0x101, 0444},  // bits outside 0x27 do not count
        {0664, 0x03, 0464},                        // only the owner's permission changes
        {06644, 0x02, 0644},                       // never set-user-id or set-group-id
    };
    TempFolder folder;
    const std::string path = folder / "a";
    writeFile(path, "x");
    for (const AttributeCase& c : cases) {
        ::chmod(path.c_str(), c.before);
        EXPECT_TRUE(setFileAttributes(path, c.attributes));
        EXPECT_EQ(permissionsOf(path), c.after) << std::oct << c.before << " with " << c.attributes;
        // The contents must survive each mode change.
        EXPECT_EQ(readFile(path), "x");
    }
    // A missing path and a FIFO both fail, and the FIFO keeps its mode.
    EXPECT_FALSE(setFileAttributes(folder / "missing", FileHidden));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0640), 0);
    EXPECT_FALSE(setFileAttributes(folder / "fifo", FileHidden));
    EXPECT_EQ(permissionsOf(folder / "fifo"), 0640u);
}

}  // namespace
}  // namespace sousuo
