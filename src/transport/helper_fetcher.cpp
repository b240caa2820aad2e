#include "transport/helper_fetcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "transport/helper_protocol.h"

extern char** environ;

namespace sousuo {

HelperFetcher::~HelperFetcher() {
    const std::lock_guard<std::mutex> hold(busy_);
    endHelper();
}

pid_t HelperFetcher::helperProcess() {
    const std::lock_guard<std::mutex> hold(busy_);
    return helper_;
}

bool HelperFetcher::startHelper() {
    if (helperPath_.empty()) return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    // The child reports a failed exec through this pipe; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    UniqueFd reportRead(report[0]);
    UniqueFd reportWrite(report[1]);

    char* const argv[] = {const_cast<char*>(helperPath_.c_str()), nullptr};
    const pid_t parent = ::getpid();
    // fork rather than posix_spawn: the child must ask for PR_SET_PDEATHSIG before it runs the
    // helper. Between fork and exec only async-signal-safe calls.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The helper is killed when the thread that started it ends, the process included, so
        // a helper never outlives the program however it ends. (A fetch that finds it gone
        // fails, and the next starts a new one.)
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // The helper's end becomes its standard input and output; it inherits nothing else.
        // (Every other descriptor is marked to close at the exec, the report pipe's with them.)
        if (::dup2(theirs.get(), STDIN_FILENO) >= 0 && ::dup2(theirs.get(), STDOUT_FILENO) >= 0 &&
            ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
            ::execve(helperPath_.c_str(), argv, environ);
        }
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(reportWrite.get(), &error, sizeof error);
        ::_exit(127);
    }
    reportWrite.close();
    theirs.close();
    int error = 0;
    if (helper::readAll(reportRead.get(), &error, sizeof error)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        std::fprintf(stderr, "sousuo: cannot start %s\n", helperPath_.c_str());
        return false;
    }
    socket_ = std::move(ours);
    helper_ = child;
    return true;
}

void HelperFetcher::endHelper() {
    socket_.close();
    if (helper_ > 0) {
        // Whatever it is doing, the helper holds nothing worth finishing: end it and reap it.
        ::kill(helper_, SIGKILL);
        while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    helper_ = -1;
}

Bytes HelperFetcher::fetch(const Text& address) {
    const std::lock_guard<std::mutex> hold(busy_);
    // The downloads refuse such an address without touching the network; so does the helper's
    // protocol, and the helper need not go for it.
    if (address.size() > helper::MaxAddressSize) return {};
    if (cannotStart_) return fallback_.fetch(address);
    if (!socket_ && !startHelper()) {
        cannotStart_ = true;
        return fallback_.fetch(address);
    }

    Bytes body;
    const auto size = static_cast<std::uint32_t>(address.size());
    std::uint64_t bodySize = 0;
    const auto deadline = std::chrono::steady_clock::now() + helper::AnswerTimeout;
    if (helper::writeAll(socket_.get(), &size, sizeof size) &&
        helper::writeAll(socket_.get(), address.data(), address.size()) &&
        helper::readAllBy(socket_.get(), &bodySize, sizeof bodySize, deadline) &&
        helper::readBody(socket_.get(), bodySize, body, deadline)) {
        return body;
    }
    // The helper has died, is out of step or has stopped answering: this download failed, the
    // next starts a new helper.
    endHelper();
    return {};
}

}  // namespace sousuo
