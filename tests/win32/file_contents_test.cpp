// Whole-file replacement on Windows: all of the new contents or the old file untouched, with the
// file's attributes kept, and nothing left beside it.

#include "core/file_contents.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/file_attributes.h"
#include "temp_folder.h"
#include "win32/wide_text.h"

namespace sousuo {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Returns the raw attribute word, which is INVALID_FILE_ATTRIBUTES when the path cannot be
// queried.
DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(win32::widePath(path).c_str());
}

// The second save is much longer than the first, so a partial overwrite would show. The folder
// listing proves no temporary file is left beside the target.
TEST(WindowsFileContents, ReplacementWritesNewAndExistingFilesWhole) {
    TempFolder folder;
    const std::string path = folder / "peizhi.ini";
    EXPECT_TRUE(replaceFileContents(path, "first\r\n"));
    EXPECT_EQ(readFile(path), "first\r\n");
    EXPECT_TRUE(replaceFileContents(path, std::string(100000, 'x')));
    EXPECT_EQ(readFile(path), std::string(100000, 'x'));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"peizhi.ini"});
}

// No attributes are passed here, so the existing hidden attribute must survive the replacement.
TEST(WindowsFileContents, HiddenFileStaysHiddenAcrossASave) {
    TempFolder folder;
    const std::string path = folder / "peizhi.ini";
    writeFile(path, "old");
    ASSERT_TRUE(setFileAttributes(path, FileHidden));
    EXPECT_TRUE(replaceFileContents(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_NE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The attribute word asked for is the new file's, whatever the old one had.
TEST(WindowsFileContents, ASaveGivesTheAttributesAskedFor) {
    // The old word can be nothing, archive, or hidden plus system. After a save asking for
    // FileHidden the word is exactly hidden, so archive and system do not carry over.
    for (const DWORD before : {DWORD{0}, DWORD{FILE_ATTRIBUTE_ARCHIVE},
                               DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        TempFolder folder;
        const std::string path = folder / "peizhi.ini";
        writeFile(path, "old");
        ASSERT_TRUE(setFileAttributes(path, before));
        EXPECT_TRUE(replaceFileContents(path, "new", {}, FileHidden));
        EXPECT_EQ(attributesOf(path), DWORD{FILE_ATTRIBUTE_HIDDEN}) << before;
    }
    // A file that did not exist before also gets the requested attributes.
    TempFolder folder;
    EXPECT_TRUE(replaceFileContents(folder / "new.ini", "new", {}, FileHidden));
    EXPECT_EQ(attributesOf(folder / "new.ini"), DWORD{FILE_ATTRIBUTE_HIDDEN});
}

// A refused save leaves the file as it was, its read-only attribute included.
TEST(WindowsFileContents, ReadOnlyFileAndFolderAreRefused) {
    TempFolder folder;
    const std::string readOnly = folder / "locked.ini";
    writeFile(readOnly, "old");
    ASSERT_TRUE(setFileAttributes(readOnly, FileReadOnly));
    // Asking for hidden does not override the refusal. Both the contents and the exact read-only
    // word stay unchanged.
    EXPECT_FALSE(replaceFileContents(readOnly, "new", {}, FileHidden));
    EXPECT_EQ(readFile(readOnly), "old");
    EXPECT_EQ(attributesOf(readOnly), DWORD{FILE_ATTRIBUTE_READONLY});
    // The read-only attribute is cleared so the folder's cleanup is not left with a read-only
    // file.
    ASSERT_TRUE(setFileAttributes(readOnly, 0));

    const std::string sub = folder / "sub";
    ASSERT_TRUE(CreateDirectoryW(win32::widePath(sub).c_str(), nullptr));
    // A directory at the target path is refused, not replaced.
    EXPECT_FALSE(replaceFileContents(sub, "new"));
}

TEST(WindowsFileContents, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    // The hook answers true for every step except the failing one. For syncTemporary, creating and
    // writing succeed, then syncing fails, and the temporary must still be gone.
    const ReplaceStep steps[] = {ReplaceStep::createTemporary, ReplaceStep::writeTemporary,
                                 ReplaceStep::syncTemporary, ReplaceStep::renameOverTarget};
    for (const ReplaceStep failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        TempFolder folder;
        const std::string path = folder / "peizhi.ini";
        writeFile(path, "old");
        EXPECT_FALSE(
            replaceFileContents(path, "new", [&](ReplaceStep step) { return step != failing; }));
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"peizhi.ini"});
    }
}

// A missing file and a missing parent folder both read as missing. A directory reads as failed.
// Embedded zero bytes come back intact, all three bytes.
TEST(WindowsFileContents, ReadTellsMissingFromUnreadable) {
    TempFolder folder;
    EXPECT_EQ(readFileContents(folder / "none.ini").status, ReadStatus::missing);
    EXPECT_EQ(readFileContents(folder / "no-folder/none.ini").status, ReadStatus::missing);
    EXPECT_EQ(readFileContents(folder.path()).status, ReadStatus::failed);
    writeFile(folder / "a.ini", std::string("a\0b", 3));
    const FileContents contents = readFileContents(folder / "a.ini");
    EXPECT_EQ(contents.status, ReadStatus::read);
    EXPECT_EQ(contents.bytes, std::string("a\0b", 3));
}

// The limit is inclusive: exactly MaxReadFileSize is read, one byte more fails, and 16 MiB fails
// too. A failed read returns no bytes.
TEST(WindowsFileContents, AFileOver64KiBIsNotRead) {
    TempFolder folder;
    const struct {
        std::size_t size;
        ReadStatus status;
    } cases[] = {{MaxReadFileSize, ReadStatus::read},
                 {MaxReadFileSize + 1, ReadStatus::failed},
                 {std::size_t{16} << 20, ReadStatus::failed}};
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so only the size changes between reads.
        writeFile(folder / "a.ini", std::string(c.size, '\n'));
        const FileContents contents = readFileContents(folder / "a.ini");
        EXPECT_EQ(contents.status, c.status) << c.size;
        EXPECT_EQ(contents.bytes.size(), c.status == ReadStatus::read ? c.size : 0) << c.size;
    }
}

}  // namespace
}  // namespace sousuo
