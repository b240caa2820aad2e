// A program built for the packaged content reads it from the installed files: an address under the
// content base gets the file's bytes as a static HTTP server of the folder sends them with a 200;
// everything else (other addresses, dot segments, links out, FIFOs, folders, huge files) gets the
// download failure value, without waiting on anything.

#include "transport/content_file_fetcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/fetch_limits.h"
#include "system_call_filter.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::TempFolder;
using testing::writeFile;

constexpr const char* Base = "http://127.0.0.1:8731";

// The packaged content's layout: a home page, texts and pictures under sousuo/, plus the kinds of
// entry that must not be served.
class ContentFolder {
public:
    ContentFolder() {
        std::filesystem::create_directory(root_ / "content");
        std::filesystem::create_directory(content() + "/sousuo");
        writeFile(content() + "/index.html", "<html>home</html>");
        writeFile(content() + "/sousuo/AD.txt", "caption#WZ:https://example.org/");
        writeFile(content() + "/sousuo/guanbi.jpg", picture());
        writeFile(content() + "/sousuo/empty.txt", "");
        writeFile(root_ / "secret.txt", "not content");
        std::filesystem::create_symlink(root_ / "secret.txt", content() + "/sousuo/out.txt");
        // Links are never followed, also where they lead to content.
        std::filesystem::create_symlink("AD.txt", content() + "/sousuo/inside.txt");
        std::filesystem::create_directory_symlink("sousuo", content() + "/within");
        ::mkfifo((content() + "/sousuo/fifo.txt").c_str(), 0644);
        sizedFile("/sousuo/largest.jpg", fetch_limits::MaxBodySize);
        sizedFile("/sousuo/huge.jpg", fetch_limits::MaxBodySize + 1);
    }

    std::string content() const { return root_ / "content"; }

    // Every byte value, a NUL among them.
    static std::string picture() {
        std::string bytes;
        for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 31);
        return bytes;
    }

private:
    void sizedFile(const std::string& name, std::size_t size) const {
        writeFile(content() + name, "");
        std::filesystem::resize_file(content() + name, size);
    }

    TempFolder root_;
};

std::string fetched(const std::string& folder, const std::string& address) {
    ContentFileFetcher fetcher(Base, folder);
    const Bytes body = fetcher.fetch(address);
    return std::string(body.begin(), body.end());
}

// The paths (after the base address) whose answer is not the expected one.
std::vector<std::string> wrongAnswers(const ContentFolder& folder) {
    const std::string ad = "caption#WZ:https://example.org/";
    const std::string home = "<html>home</html>";
    // clang-format off
    const struct {
        std::string path;      // after the base address
        std::string expected;  // the empty text: the download failure value
    } cases[] = {
        {"/sousuo/AD.txt", ad},
        {"/sousuo/guanbi.jpg", ContentFolder::picture()},
        {"/sousuo/AD.txt?from=strip", ad},
        {"/sousuo/AD.txt#banner", ad},
        {"/sousuo/A%44.txt", ad},
        {"//sousuo//AD.txt", ad},
        {"/sousuo/inside.txt", ""},
        {"/within/AD.txt", ""},
        {"", home},
        {"/", home},
        {"/?x=1", home},
        {"/index.html", home},
        {"/sousuo/missing.jpg", ""},
        {"/sousuo/AD.txt/", ""},
        {"/sousuo/empty.txt", ""},
        {"/sousuo/../index.html", ""},
        {"/./sousuo/AD.txt", ""},
        {"/sousuo/./AD.txt", ""},
        {"/sousuo/..", ""},
        {"/../content/index.html", ""},
        {"/sousuo/%2e%2e/index.html", ""},
        {"/sousuo/%2E%2E/%2e%2e/secret.txt", ""},
        {"/sousuo/..%2fAD.txt", ""},
        {"/sousuo/%2e/AD.txt", ""},
        {"/sousuo/.%2E/index.html", ""},
        {"/sousuo/AD.txt%00.jpg", ""},
        {"/sousuo\\AD.txt", ""},
        {"/sousuo/out.txt", ""},
        {"/sousuo/fifo.txt", ""},
        {"/sousuo", ""},
        {"/sousuo/", ""},
        {"/sousuo/largest.jpg", std::string(fetch_limits::MaxBodySize, '\0')},
        {"/sousuo/huge.jpg", ""},
        {"0/sousuo/AD.txt", ""},
        {"@evil.example/sousuo/AD.txt", ""},
    };
    // clang-format on
    std::vector<std::string> wrong;
    for (const auto& entry : cases) {
        if (fetched(folder.content(), Base + entry.path) != entry.expected) {
            wrong.push_back(entry.path);
        }
    }
    return wrong;
}

TEST(ContentFileFetcher, AnswersTheFilesAndNothingElse) {
    const ContentFolder folder;
    EXPECT_EQ(wrongAnswers(folder), std::vector<std::string>{});
}

// Where the kernel has no openat2 (before 5.6) or a sandbox refuses it, the walk from the folder
// gives the same answers.
TEST(ContentFileFetcher, AnswersTheSameWithoutOpenat2) {
    const ContentFolder folder;
    for (const int error : {ENOSYS, EPERM}) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!testing::withoutSystemCall(SYS_openat2, error)) ::_exit(100);
            ::_exit(static_cast<int>(std::min<std::size_t>(wrongAnswers(folder).size(), 99)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "wrong answers with openat2 failing with " << error;
    }
}

// Someone who may write the content folder swaps a folder of it for a link to another folder
// and back, over and over, while the fetcher reads a file in it: the other folder's file is
// never read, whichever way the fetcher opens.
TEST(ContentFileFetcher, AFolderSwappedForALinkNeverLeadsOut) {
    TempFolder root;
    const std::string content = root / "content";
    std::filesystem::create_directories(content + "/pictures");
    std::filesystem::create_directories(root / "outside");
    writeFile(content + "/pictures/a.txt", "inside");
    writeFile(root / "outside/a.txt", "outside");
    std::filesystem::create_directory_symlink(root / "outside", content + "/swap");

    for (const int error : {0, ENOSYS}) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (error != 0 && !testing::withoutSystemCall(SYS_openat2, error)) ::_exit(100);
            std::atomic<bool> done{false};
            std::thread swapper([&] {
                while (!done.load()) {
                    ::renameat2(AT_FDCWD, (content + "/pictures").c_str(), AT_FDCWD,
                                (content + "/swap").c_str(), RENAME_EXCHANGE);
                }
            });
            ContentFileFetcher fetcher(Base, content);
            int outside = 0;
            int inside = 0;
            for (int i = 0; i < 20000; ++i) {
                const Bytes body = fetcher.fetch(std::string(Base) + "/pictures/a.txt");
                const std::string text(body.begin(), body.end());
                outside += text == "outside";
                inside += text == "inside";
            }
            done = true;
            swapper.join();
            ::_exit(outside > 0 ? 1 : inside == 0 ? 2 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << (error ? "by the walk: " : "by openat2: ")
            << (WEXITSTATUS(status) == 1 ? "the file outside was read" : "nothing was read");
    }
}

TEST(ContentFileFetcher, ServesOnlyAddressesUnderItsBase) {
    const ContentFolder folder;
    const std::string addresses[] = {"http://127.0.0.1:8732/sousuo/AD.txt",
                                     "https://127.0.0.1:8731/sousuo/AD.txt",
                                     "http://localhost:8731/sousuo/AD.txt",
                                     "file://" + folder.content() + "/sousuo/AD.txt",
                                     folder.content() + "/sousuo/AD.txt",
                                     "/sousuo/AD.txt",
                                     ""};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(fetched(folder.content(), address), "");
    }
}

TEST(ContentFileFetcher, WithoutItsFolderEveryAddressFails) {
    const ContentFolder folder;
    for (const std::string& path : {folder.content() + "/nowhere", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetched(path, std::string(Base) + "/sousuo/AD.txt"), "");
        EXPECT_EQ(fetched(path, std::string(Base) + "/"), "");
    }
    // A folder given through a link is the folder it leads to.
    const std::string link = folder.content() + "-link";
    std::filesystem::create_symlink(folder.content(), link);
    EXPECT_EQ(fetched(link, std::string(Base) + "/sousuo/AD.txt"),
              "caption#WZ:https://example.org/");
    std::filesystem::remove(link);
}

}  // namespace
}  // namespace sousuo
