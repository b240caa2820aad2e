// Starting a helper hands it the socket as standard input and output and no other descriptor of
// the program, also on a kernel without close_range's close-on-exec mode.

#include "posix/helper_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <sstream>
#include <string>

#include "system_call_filter.h"

namespace sousuo {
namespace {

// Makes close_range fail with the error in this process and its children: ENOSYS as on Linux
// before 5.11, EPERM as under some containers' system-call filters.
bool withoutCloseRange(int error) { return testing::withoutSystemCall(SYS_close_range, error); }

constexpr int LeakedFd = 100;

// In a child process: makes close_range fail with the error (0: not at all), opens LeakedFd
// without close-on-exec, starts a shell that lists its own descriptors, and exits 0 when it
// started and listed no LeakedFd.
[[noreturn]] void startAndList(int closeRangeError) {
    if (closeRangeError != 0 && !withoutCloseRange(closeRangeError)) ::_exit(2);
    if (closeRangeError != 0 && ::syscall(SYS_close_range, 3, 3, 0) == 0) ::_exit(2);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (::dup2(devNull, LeakedFd) != LeakedFd) ::_exit(2);
    StartedHelper started = startHelperProcess("/bin/sh", {"-c", "ls /proc/self/fd"});
    if (started.process < 0) ::_exit(3);
    std::string listing;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(started.socket.get(), buffer, sizeof buffer)) > 0) {
        listing.append(buffer, static_cast<std::size_t>(got));
    }
    ::waitpid(started.process, nullptr, 0);
    std::istringstream lines(listing);
    bool sawStandard = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == std::to_string(LeakedFd)) ::_exit(4);
        sawStandard = sawStandard || line == "2";
    }
    ::_exit(sawStandard ? 0 : 5);
}

TEST(HelperProcess, TheHelperGetsNoOtherDescriptorWithOrWithoutCloseRange) {
    for (const int closeRangeError : {0, ENOSYS, EINVAL, EPERM}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) startAndList(closeRangeError);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 2: the set-up failed, 3: no helper started, 4: the helper got the descriptor.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "close_range fails with " << closeRangeError;
    }
}

}  // namespace
}  // namespace sousuo
