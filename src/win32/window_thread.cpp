#include "win32/window_thread.h"

#include "win32/windows_api.h"

namespace sousuo::win32 {
namespace {

constexpr UINT RunQueuedWork = WM_APP + 1;

HWND receiver = nullptr;

// Each posted message takes one item of the hand-off off its queue, in the order queued. Message
// loops that others run (a message box's) dispatch it as well.
LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message != RunQueuedWork) return DefWindowProcW(window, message, first, second);
    runNextOnWindowThread();
    return 0;
}

void wake() { PostMessageW(receiver, RunQueuedWork, 0, 0); }

}  // namespace

bool markWindowThread() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = receiverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SousuoHandOff";
    RegisterClassW(&windowClass);
    // A message-only window: never shown, never enumerated, only receives posted work.
    receiver = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, windowClass.hInstance, nullptr);
    if (receiver == nullptr) return false;
    startWindowThread(wake);
    return true;
}

}  // namespace sousuo::win32
