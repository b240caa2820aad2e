#pragma once
// Waiting in a test for what another thread does.

#include <chrono>
#include <functional>
#include <thread>

namespace sousuo::testing {

/// Polls the condition every millisecond until it holds; false when ten seconds passed first.
inline bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace sousuo::testing
