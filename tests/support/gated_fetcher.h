#pragma once
// Downloads that take as long as a test wants, for code that must not wait for them.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "fake_window.h"

namespace sousuo::testing {

/// A FakeFetcher whose downloads log "fetch <address>" when they start and then hold until the
/// test opens their address (or ten seconds pass, so that a failing test still ends).
class GatedFetcher : public FakeFetcher {
public:
    using FakeFetcher::FakeFetcher;

    Bytes fetch(const Text& address) override {
        Bytes body = FakeFetcher::fetch(address);
        std::unique_lock lock(gateMutex_);
        opened_.wait_for(lock, std::chrono::seconds(10),
                         [&] { return allOpen_ || open_.contains(address); });
        return body;
    }
    /// Lets the downloads of the address through, those holding now and those to come.
    void open(const Text& address) {
        const std::lock_guard lock(gateMutex_);
        open_.insert(address);
        opened_.notify_all();
    }
    void openAll() {
        const std::lock_guard lock(gateMutex_);
        allOpen_ = true;
        opened_.notify_all();
    }

private:
    std::mutex gateMutex_;
    std::condition_variable opened_;
    std::set<Text> open_;
    bool allOpen_ = false;
};

}  // namespace sousuo::testing
