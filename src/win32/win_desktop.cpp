#include "win32/win_desktop.h"

#include "win32/windows_api.h"
// clang-format off
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <functional>

#include "core/web_address.h"
#include "core/window_thread.h"
#include "win32/main_window.h"
#include "win32/screen_dpi.h"
#include "win32/wide_text.h"
#include "win32/window_thread.h"

namespace sousuo::win32 {
namespace {

// What a monitor listing collects: each monitor's whole area or its work area.
struct MonitorListing {
    std::vector<Rect> areas;
    bool workAreas = false;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& listing = *reinterpret_cast<MonitorListing*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = listing.workAreas ? info.rcWork : info.rcMonitor;
    addMonitorArea(listing.areas, {r.left, r.top, r.right - r.left, r.bottom - r.top},
                   (info.dwFlags & MONITORINFOF_PRIMARY) != 0);
    return TRUE;
}

}  // namespace

MainWindow* WinDesktop::liveWindow() const {
    return window_ && window_->alive() ? window_ : nullptr;
}

double WinDesktop::windowScale() {
    const MainWindow* window = liveWindow();
    return window ? window->windowScale() : SmallestScale;
}

// The control runs its pages in this process: there are no page processes to count, and so
// nothing to tell apart by origin.
void WinDesktop::navigateBrowser(const Text& address, NavigationOrigin /*origin*/) {
    MainWindow* window = liveWindow();
    if (window && window->results()) window->results()->navigate(wideOf(address));
}

void WinDesktop::showMessageBox(const Text& text, const Text& title) {
    // No owner: the strip stays usable while the box is open; the calling thread waits until the
    // user closes it (the box runs its own message loop, on whichever thread asked).
    MessageBoxW(nullptr, wideOf(text).c_str(), wideOf(title).c_str(),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
}

void WinDesktop::endProgram(int exitCode) { endOnWindowThread(finish_, exitCode); }

bool WinDesktop::createTipWindow(bool balloon) {
    if (tips_) return true;
    tips_.reset(CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0), CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, liveWindow() ? window_->window() : nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!tips_) return false;
    const LOGFONTW font = messageFontAt(dpiOfWindow(liveWindow() ? window_->window() : nullptr));
    tipFont_ = FontObject(CreateFontIndirectW(&font));
    SendMessageW(tips_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.get()), FALSE);
    // As wide as the text needs: a tip breaks its lines only where it would otherwise run off
    // the work area of the strip's monitor (without a width it would not break at all).
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    HWND owner = liveWindow() ? window_->window() : nullptr;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        SendMessageW(tips_.get(), TTM_SETMAXTIPWIDTH, 0,
                     monitor.rcWork.right - monitor.rcWork.left);
    }
    return true;
}

void WinDesktop::addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) {
    MainWindow* window = liveWindow();
    HWND control = reinterpret_cast<HWND>(controlHandle);
    if (!tips_ || !window || !window->controlOf(control))
        return;  // not one of our controls: no tool
    std::wstring wide = wideOf(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (centred ? TTF_CENTERTIP : 0);
    tool.hwnd = GetParent(control) != nullptr ? GetParent(control) : control;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();  // copied by the tip window
    SendMessageW(tips_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool WinDesktop::openUri(const std::string& uri) {
    if (!desktopMayOpen(uri)) return false;
    bool opened = false;
    // On the window thread, which has COM set up for the shell.
    runOnWindowThread([&] {
        const HINSTANCE result = ShellExecuteW(nullptr, L"open", widen(uri, Utf8CodePage).c_str(),
                                               nullptr, nullptr, SW_SHOWNORMAL);
        opened = reinterpret_cast<INT_PTR>(result) > 32;
    });
    return opened;
}

std::vector<Rect> WinDesktop::listMonitors(bool workAreas) {
    MonitorListing listing;
    listing.workAreas = workAreas;
    runOnWindowThread([&] {
        EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&listing));
    });
    return listing.areas;
}

}  // namespace sousuo::win32
