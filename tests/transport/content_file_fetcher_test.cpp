// A program built for the packaged content reads it from the installed files: an address under the
// content base gets the file's bytes as a static HTTP server of the folder sends them with a 200;
// everything else (other addresses, dot segments, links out, FIFOs, folders, huge files) gets the
// download failure value, without waiting on anything.

#include "transport/content_file_fetcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/fetch_limits.h"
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
        std::filesystem::create_symlink("AD.txt", content() + "/sousuo/inside.txt");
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

TEST(ContentFileFetcher, AnswersTheFilesAndNothingElse) {
    const ContentFolder folder;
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
        {"/sousuo/inside.txt", ad},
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
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        const std::string body = fetched(folder.content(), Base + entry.path);
        EXPECT_EQ(body.size(), entry.expected.size());
        EXPECT_TRUE(body == entry.expected);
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
