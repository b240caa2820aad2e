#pragma once
// Runs the test thread's messages while a test waits for the browser control, which binds
// and reports through the message loop of the thread that created it.

#include <chrono>
#include <functional>

#include "win32/windows_api.h"

namespace sousuo::win32 {

inline constexpr auto BrowserPatience = std::chrono::seconds(20);

/// Dispatches messages until the condition holds; false when the patience ran out first.
inline bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + BrowserPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace sousuo::win32
