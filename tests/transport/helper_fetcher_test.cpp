// The start-up worker downloads through a helper process: bodies come back whole and in order,
// the helper ends with its owner, and a helper that cannot start, dies or talks nonsense costs
// a failed download, never a hang or the program.

#include "transport/helper_fetcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "fake_window.h"
#include "temp_folder.h"
#include "test_http_server.h"

namespace sousuo {
namespace {

using testing::EventLog;
using testing::FakeFetcher;
using testing::Reply;
using testing::TempFolder;
using testing::TestHttpServer;

bool processGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

// A fake helper: a shell script in the folder.
std::string writeScript(const TempFolder& folder, const std::string& name,
                        const std::string& body) {
    const std::string path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// Waits (up to 10 s) for a child of this process to end and reaps it.
bool reapedInTime(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, nullptr, WNOHANG) == child) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(HelperFetcher, DownloadsInOneHelperThatEndsWithItsOwner) {
    TestHttpServer server;
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    server.on("/sousuo/sousuo2.jpg", Reply::ok(large));
    server.on("/sousuo/AD.txt", Reply::ok("caption#WZ:https://example.org"));
    server.on("/sousuo/banben.txt", Reply::status(404, "<html>not here</html>"));

    EventLog log;
    FakeFetcher fallback(log);
    pid_t helper = -1;
    {
        HelperFetcher fetcher(SOUSUO_FETCH_HELPER_PATH, fallback);
        EXPECT_EQ(fetcher.fetch(server.url("/sousuo/sousuo2.jpg")), bytesOf(large));
        helper = fetcher.helperProcess();
        ASSERT_GT(helper, 0);
        EXPECT_EQ(fetcher.fetch(server.url("/sousuo/AD.txt")),
                  bytesOf("caption#WZ:https://example.org"));
        // An error page is the file; a refused connection is the empty buffer.
        EXPECT_EQ(fetcher.fetch(server.url("/sousuo/banben.txt")),
                  bytesOf("<html>not here</html>"));
        EXPECT_TRUE(fetcher.fetch("http://127.0.0.1:1/sousuo/AD.txt").empty());
        EXPECT_TRUE(fetcher.fetch("").empty());
        EXPECT_EQ(fetcher.helperProcess(), helper);  // one helper for all of them
    }
    EXPECT_TRUE(processGone(helper));  // ended and waited for
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST(HelperFetcher, WithoutAHelperTheFallbackDownloads) {
    EventLog log;
    FakeFetcher fallback(log);
    fallback.serve("http://content.test/sousuo/AD.txt", bytesOf("caption"));
    for (const std::string& path : {std::string("/nonexistent/sousuo-fetch"), std::string()}) {
        SCOPED_TRACE(path);
        HelperFetcher fetcher(path, fallback);
        EXPECT_EQ(fetcher.fetch("http://content.test/sousuo/AD.txt"), bytesOf("caption"));
        EXPECT_EQ(fetcher.helperProcess(), -1);
    }
}

TEST(HelperFetcher, AHelperThatDiesOrTalksNonsenseFailsThatDownloadOnly) {
    TestHttpServer server;
    server.on("/sousuo/AD.txt", Reply::ok("caption"));
    EventLog log;
    FakeFetcher fallback(log);
    TempFolder folder;
    // true leaves at once; cat echoes the request, which is no answer; the last announces a
    // body far past any download's and then neither sends it nor leaves.
    const std::string helpers[] = {
        "/bin/true",
        "/bin/cat",
        writeScript(folder, "nonsense",
                    "printf '\\377\\377\\377\\377\\377\\377\\377\\177'; exec sleep 600"),
    };
    for (const std::string& helper : helpers) {
        SCOPED_TRACE(helper);
        HelperFetcher fetcher(helper, fallback);
        EXPECT_TRUE(fetcher.fetch(server.url("/sousuo/AD.txt")).empty());
        EXPECT_EQ(fetcher.helperProcess(), -1);                            // ended and waited for
        EXPECT_TRUE(fetcher.fetch(server.url("/sousuo/AD.txt")).empty());  // a new one, as bad
    }
    EXPECT_TRUE(log.entries().empty());  // a helper that starts is not replaced by the fallback
    EXPECT_TRUE(server.requests().empty());
}

// A program that ends in the middle of a download takes its helper with it. The program is a child
// of the test here, killed while its helper is busy; the test adopts orphans so that it sees the
// helper end.
TEST(HelperFetcher, TheHelperDiesWithTheProgram) {
    TempFolder folder;
    const std::string pidFile = folder / "helper.pid";
    const std::string helper = writeScript(folder, "busy",
                                           "echo $$ > '" + pidFile + ".part'; mv '" + pidFile +
                                               ".part' '" + pidFile + "'; exec sleep 600");
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        EventLog log;
        FakeFetcher fallback(log);
        HelperFetcher fetcher(helper, fallback);
        fetcher.fetch("http://127.0.0.1:1/sousuo/guanbi.jpg");  // never answered
        ::_exit(0);
    }
    pid_t helperPid = -1;
    for (int i = 0; i < 500 && helperPid < 0; ++i) {
        std::ifstream(pidFile) >> helperPid;
        if (helperPid < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(program, SIGKILL);
    ASSERT_TRUE(reapedInTime(program));
    ASSERT_GT(helperPid, 0) << "the helper did not start";
    const bool helperEnded = reapedInTime(helperPid);
    if (!helperEnded) {
        ::kill(helperPid, SIGKILL);
        reapedInTime(helperPid);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(helperEnded) << "the helper outlived the program";
}

}  // namespace
}  // namespace sousuo
