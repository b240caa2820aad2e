#include "posix/helper_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace sousuo {
namespace {

// Only async-signal-safe calls from here to the end of markDescriptorsForExec: they run in the
// child between fork and exec.

void markForExec(int fd) { ::fcntl(fd, F_SETFD, FD_CLOEXEC); }

// The descriptors /proc lists, one by one; false when /proc cannot be read.
bool markListedDescriptors() {
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    alignas(dirent64) char entries[4096];
    for (;;) {
        const ssize_t got = ::getdents64(folder, entries, sizeof entries);
        if (got < 0) {
            ::close(folder);
            return false;
        }
        if (got == 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            int fd = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; ++digit) fd = fd * 10 + (*digit - '0');
            if (*digit == '\0' && digit != entry->d_name && fd > STDERR_FILENO) markForExec(fd);
        }
    }
    ::close(folder);
    return true;
}

// Every descriptor above standard error closes at the exec. close_range does it in one call from
// Linux 5.11; where it fails (an older kernel says ENOSYS or EINVAL, a container's system-call
// filter may say EPERM) each open descriptor is marked, those /proc lists or, without /proc,
// every number below the descriptor limit.
bool markDescriptorsForExec() {
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return true;
    if (markListedDescriptors()) return true;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    const rlim_t last = limit.rlim_cur == RLIM_INFINITY ? rlim_t{1} << 20 : limit.rlim_cur;
    for (rlim_t fd = STDERR_FILENO + 1; fd < last; ++fd) markForExec(static_cast<int>(fd));
    return true;
}

}  // namespace

StartedHelper startHelperProcess(const std::string& path, const std::vector<std::string>& args) {
    StartedHelper started;
    if (path.empty()) return started;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return started;
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    // The child reports a failed exec through this pipe; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return started;
    UniqueFd reportRead(report[0]);
    UniqueFd reportWrite(report[1]);

    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    // fork rather than posix_spawn: the child must ask for PR_SET_PDEATHSIG before it runs the
    // helper.
    const pid_t child = ::fork();
    if (child < 0) return started;
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // (Every descriptor but the three standard ones is marked to close at the exec, the
        // report pipe's with them.)
        if (::dup2(theirs.get(), STDIN_FILENO) >= 0 && ::dup2(theirs.get(), STDOUT_FILENO) >= 0 &&
            markDescriptorsForExec()) {
            ::execve(path.c_str(), argv.data(), environ);
        }
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(reportWrite.get(), &error, sizeof error);
        ::_exit(127);
    }
    reportWrite.close();
    theirs.close();
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportRead.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        std::fprintf(stderr, "sousuo: cannot start %s\n", path.c_str());
        return started;
    }
    started.process = child;
    started.socket = std::move(ours);
    return started;
}

}  // namespace sousuo
