#include "win32/window_thread.h"

#include <utility>

#include "core/hand_off_queue.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {
namespace {

constexpr UINT RunQueuedWork = WM_APP + 1;

DWORD windowThreadId = 0;
HWND receiver = nullptr;

// Work for the window thread waits in this queue; each posted message takes one item off it, in
// the order queued. Message loops that others run (a message box's) dispatch it as well.
HandOffQueue queue;

LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message != RunQueuedWork) return DefWindowProcW(window, message, first, second);
    queue.runNext();
    return 0;
}

void enqueue(std::function<void()> work) {
    queue.push(std::move(work));
    PostMessageW(receiver, RunQueuedWork, 0, 0);
}

}  // namespace

bool markWindowThread() {
    windowThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = receiverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SousuoHandOff";
    RegisterClassW(&windowClass);
    // A message-only window: never shown, never enumerated, only receives posted work.
    receiver = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, windowClass.hInstance, nullptr);
    return receiver != nullptr;
}

bool onWindowThread() { return GetCurrentThreadId() == windowThreadId; }

void runOnWindowThread(std::function<void()> work) {
    if (onWindowThread()) {
        work();
        return;
    }
    HandOffQueue::runAndWait(enqueue, std::move(work));
}

void postToWindowThread(std::function<void()> work) { enqueue(std::move(work)); }

}  // namespace sousuo::win32
