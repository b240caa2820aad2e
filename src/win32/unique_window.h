#pragma once
// A window with one owner: destroyed when the owner goes or takes another. The system may destroy
// the window first (with the window that owns it on the screen): the owner hears of that from the
// window itself and then holds nothing, so it never destroys a window twice or another window
// that has come to have the same handle.

#include <utility>

#include "win32/windows_api.h"
// clang-format off
#include <commctrl.h>
// clang-format on

namespace sousuo::win32 {

class UniqueWindow {
public:
    UniqueWindow() = default;
    explicit UniqueWindow(HWND window) { reset(window); }
    // The window reports to this object's address: it stays where it is.
    UniqueWindow(const UniqueWindow&) = delete;
    UniqueWindow& operator=(const UniqueWindow&) = delete;
    ~UniqueWindow() { reset(); }

    /// The window; null when there is none or it has been destroyed.
    HWND get() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }

    /// Destroys the window held and holds the new one.
    void reset(HWND window = nullptr) {
        if (HWND old = std::exchange(window_, nullptr)) {
            RemoveWindowSubclass(old, &watch, WatchId);
            DestroyWindow(old);
        }
        if (window != nullptr &&
            SetWindowSubclass(window, &watch, WatchId, reinterpret_cast<DWORD_PTR>(this))) {
            window_ = window;
        } else if (window != nullptr) {
            // Without the watch the window could go unnoticed: it is not kept.
            DestroyWindow(window);
        }
    }

private:
    static constexpr UINT_PTR WatchId = 0x5755;

    static LRESULT CALLBACK watch(HWND window, UINT message, WPARAM first, LPARAM second, UINT_PTR,
                                  DWORD_PTR self) {
        if (message == WM_NCDESTROY) {
            RemoveWindowSubclass(window, &watch, WatchId);
            reinterpret_cast<UniqueWindow*>(self)->window_ = nullptr;
        }
        return DefSubclassProc(window, message, first, second);
    }

    HWND window_ = nullptr;
};

}  // namespace sousuo::win32
