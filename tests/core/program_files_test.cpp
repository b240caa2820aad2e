// Which folders may keep the user's files beside the program.

#include "core/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace sousuo {
namespace {

TEST(ProgramFiles, SystemProgramFoldersAreThoseOfTheSystemsInstalledPrograms) {
    struct Case {
        const char* folder;
        bool system;
    };
    const Case cases[] = {
        {"/usr/bin", true},
        {"/usr", true},
        {"/usr/local/bin", true},
        {"/opt/sousuo/bin", true},
        {"/bin", true},
        {"/sbin", true},
        {"/lib64/sousuo", true},
        {"/snap/sousuo/12/usr/bin", true},
        {"/nix/store/abc-sousuo/bin", true},
        {"/app/bin", true},
        {"/home/me/bin", false},
        {"/usrlocal/bin", false},
        {"/optional", false},
        {"/tmp/usr/bin", false},
        {"/nix/var", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSystemProgramFolder(c.folder), c.system) << c.folder;
}

TEST(ProgramFiles, OnlyTheUsersOwnWritableFolderKeepsTheUsersFiles) {
    testing::TempFolder own;
    EXPECT_TRUE(keepsUserFiles(own.path()));
    EXPECT_FALSE(keepsUserFiles(own / "missing"));
    EXPECT_FALSE(keepsUserFiles(""));
    // The superuser may write into /usr/bin, and owns it; it is the system's all the same.
    EXPECT_FALSE(keepsUserFiles("/usr/bin"));

    if (::geteuid() == 0) {
        // Another user's folder, open to all.
        ASSERT_EQ(::chown(own.path().c_str(), 65534, 65534), 0);
        ::chmod(own.path().c_str(), 0777);
        EXPECT_FALSE(keepsUserFiles(own.path()));
    } else {
        ::chmod(own.path().c_str(), 0555);
        EXPECT_FALSE(keepsUserFiles(own.path()));
    }
}

}  // namespace
}  // namespace sousuo
