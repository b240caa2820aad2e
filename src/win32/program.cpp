#include "win32/program.h"

#include "win32/windows_api.h"
// clang-format off
#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/end_sequence.h"
#include "app/events.h"
#include "app/window_model.h"
#include "core/picture_download_thread.h"
#include "core/program_files.h"
#include "remote/startup_content_loader.h"
#include "win32/browser/browser_emulation.h"
#include "win32/browser/browser_features.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"
#include "win32/win_desktop.h"
#include "win32/win_native_window.h"
#include "win32/window_thread.h"
#include "win32/wininet_fetcher.h"

namespace sousuo::win32 {
namespace {

// The user's roaming application-data folder, where the position file goes when the
// program's own folder is not writable.
std::string userConfigFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        folder = narrowPath(path);
    }
    CoTaskMemFree(path);
    return folder;
}

class Program {
public:
    [[noreturn]] void run(const Addresses& addresses);

private:
    [[noreturn]] void finish(int exitCode, EndReason reason = EndReason::normal);
    [[noreturn]] void reportFatalError(std::string_view utf8Message);

    WinInetFetcher fetcher_;
    WinNativeWindow nativeWindow_;
    WindowModel window_{nativeWindow_, windowThreadHandOff(),
                        [this](std::string_view message) { reportFatalError(message); }};
    WinDesktop desktop_{[this](int exitCode) { finish(exitCode); }};
    PictureDownloadThread pictures_{fetcher_, window_};
    AppContext context_{window_, desktop_, fetcher_, pictures_};
    std::unique_ptr<MainWindow> mainWindow_;
};

void Program::run(const Addresses& addresses) {
    // The window thread is a single-threaded apartment, as the shell and the tips want.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)com;
    // OLE on top: the results browser's drag and drop and its clipboard need it.
    const HRESULT ole = OleInitialize(nullptr);
    (void)ole;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    if (!markWindowThread()) reportFatalError(MainWindowLoadFailed);

    // Pages of the results browser open in the engine's standards mode, with the engine's own
    // protections on (before the control is first created).
    setBrowserEmulation();
    setLocalMachineLockdown();
    enableProcessFeatures();
    context_.addresses = addresses;
    context_.runDirectory = runDirectory();
    context_.userConfigDir = userConfigFolder();
    context_.startStartupWorker = [this] { startStartupWorker(context_); };

    mainWindow_ = std::make_unique<MainWindow>(
        [this](Event event, const EventArgs& args) { dispatchEvent(context_, event, args); });
    if (!mainWindow_->alive()) reportFatalError(MainWindowLoadFailed);
    nativeWindow_.attach(mainWindow_.get());
    desktop_.attach(mainWindow_.get());

    // The created event runs while the window is still hidden, so a restored place is in effect
    // when the window is first shown.
    dispatchEvent(context_, Event::created);
    if (mainWindow_->alive()) mainWindow_->show();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The page's keys (Tab, arrows, copying, Backspace) go to the browser control first;
        // keys of the strip's own controls, Enter in the query field among them, do not.
        if (mainWindow_->translateBrowserKey(message)) continue;
        // Then the strip's dialog keys: Tab and Shift+Tab round its controls.
        if (mainWindow_->handleDialogKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    finish(0);
}

void Program::finish(int exitCode, EndReason reason) {
    // A picture still downloading is forgotten, not waited for: the process ends below.
    pictures_.stop();
    runEndSequence(context_, reason, [this] {
        if (mainWindow_) mainWindow_->destroy();
    });
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit: no static destructors run that a still-running start-up worker could touch.
    _exit(exitCode & 0xFF);
}

void Program::reportFatalError(std::string_view utf8Message) {
    context_.endInProgress.fetch_add(1);
    const std::string text = fatalErrorText(0, utf8Message);
    MessageBoxW(nullptr, widen(text, Utf8CodePage).c_str(),
                widen(FatalErrorTitle, Utf8CodePage).c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
    finish(FatalExitCode, EndReason::fatalError);
}

}  // namespace

void runProgram(const Addresses& addresses) {
    // Lives until the process ends: the program always leaves through _exit.
    static Program program;
    program.run(addresses);
}

}  // namespace sousuo::win32
