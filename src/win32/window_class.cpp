/*
 * Registers each named window class at most once per process. A mutex-guarded static set holds the
 * names whose registration succeeded, so several threads may ask at the same time.
 */
#include "win32/window_class.h"

#include <mutex>
#include <set>
#include <string>

namespace sousuo::win32 {

void registerWindowClass(const wchar_t* name, HBRUSH background) {
    static std::mutex mutex;
    static std::set<std::wstring> registered;
    const std::lock_guard lock(mutex);
    if (registered.count(name) != 0) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM first, LPARAM second) {
        return DefWindowProcW(window, message, first, second);
    };
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // A failed RegisterClassW leaves the name out of the set, so the next call for that name tries
    // again.
    if (RegisterClassW(&windowClass) != 0) registered.insert(name);
}

}  // namespace sousuo::win32
