// The position file as untrusted input: only a small regular file is read, and a save asks
// whether this user may write the file and never hands on set-user-id or set-group-id.

#include "core/file_contents.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::permissionsOf;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

struct ReadCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    ReadStatus status;
    std::size_t size;
};

TEST(FileContents, OnlyASmallRegularFileIsRead) {
    const auto sized = [](std::size_t size, char fill) {
        return [size, fill](const std::string& path) { writeFile(path, std::string(size, fill)); };
    };
    const ReadCase cases[] = {
        {"absent", [](const std::string&) {}, ReadStatus::missing, 0},
        {"empty", sized(0, 'x'), ReadStatus::read, 0},
        {"64 KiB", sized(MaxReadFileSize, '\n'), ReadStatus::read, MaxReadFileSize},
        {"one byte more", sized(MaxReadFileSize + 1, '\n'), ReadStatus::failed, 0},
        {"16 MiB of newlines", sized(16 << 20, '\n'), ReadStatus::failed, 0},
        {"sparse 1 GiB",
         [](const std::string& path) {
             writeFile(path, "[s]\r\nk=1\r\n");
             std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
         },
         ReadStatus::failed, 0},
        // Nobody writes into the FIFO: a blocking open would wait here for ever.
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         ReadStatus::failed, 0},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         ReadStatus::failed, 0},
    };
    for (const ReadCase& c : cases) {
        TempFolder folder;
        const std::string path = folder / "peizhi.ini";
        c.make(path);
        const FileContents contents = readFileContents(path);
        EXPECT_EQ(contents.status, c.status) << c.name;
        EXPECT_EQ(contents.bytes.size(), c.size) << c.name;
    }
}

TEST(FileContents, AFifoIsNeverReplaced) {
    TempFolder folder;
    const std::string path = folder / "peizhi.ini";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(replaceFileContents(path, "new"));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Replaces the file's contents as the user nobody, in a child process; true when it was replaced.
bool replacedByAnotherUser(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        const bool switched =
            ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
        ::_exit(switched ? (replaceFileContents(path, "new") ? 0 : 1) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become nobody";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct WriteCase {
    mode_t mode;
    bool anotherUser;  // the save runs as another user than the file's owner
    bool replaced;
};

TEST(FileContents, ASaveAsksWhetherThisUserMayWriteTheFile) {
    // clang-format off
    const WriteCase cases[] = {
        {0644, false, true},
        {0444, false, false},  // read-only, the superuser included
        {0200, false, true},
        {0644, true, false},   // another user's file in a folder open to all: its owner's
        {0666, true, true},
        {0444, true, false},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        if (c.anotherUser && ::geteuid() != 0) continue;  // only the superuser can be another
        TempFolder folder;
        ::chmod(folder.path().c_str(), 0777);
        const std::string path = folder / "peizhi.ini";
        writeFile(path, "old");
        ::chmod(path.c_str(), c.mode);
        const bool replaced =
            c.anotherUser ? replacedByAnotherUser(path) : replaceFileContents(path, "new");
        EXPECT_EQ(replaced, c.replaced) << std::oct << c.mode << " another " << c.anotherUser;
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(readFile(path), c.replaced ? "new" : "old") << std::oct << c.mode;
    }
}

TEST(FileContents, ASaveKeepsThePermissionsButNeverSetUserOrGroupId) {
    for (const auto& [before, after] :
         {std::pair<mode_t, mode_t>{06755, 0755}, {04644, 0644}, {02640, 0640}, {0600, 0600}}) {
        TempFolder folder;
        const std::string path = folder / "peizhi.ini";
        writeFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), before), 0);
        ASSERT_TRUE(replaceFileContents(path, "new"));
        EXPECT_EQ(permissionsOf(path), after) << std::oct << before;
    }
}

}  // namespace
}  // namespace sousuo
