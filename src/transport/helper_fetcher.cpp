#include "transport/helper_fetcher.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>

#include "posix/helper_process.h"
#include "transport/helper_protocol.h"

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
    // The helper is killed when the thread that started it ends, the process included. (A fetch
    // that finds it gone fails, and the next starts a new one.)
    StartedHelper started = startHelperProcess(helperPath_, {});
    if (started.process < 0) return false;
    socket_ = std::move(started.socket);
    helper_ = started.process;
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
