#include "win32/program.h"

#include "win32/windows_api.h"
// clang-format off
#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
// clang-format on

#include <memory>
#include <string>

#include "app/program_skeleton.h"
#include "core/charset.h"
#include "suggest/state_folder.h"
#include "suggest/suggestion_controller.h"
#include "win32/browser/browser_emulation.h"
#include "win32/browser/browser_features.h"
#include "win32/main_window.h"
#include "win32/suggestion_popup.h"
#include "win32/wide_text.h"
#include "win32/win_desktop.h"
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

// The Windows side of the program: COM and the common controls, the window, the message loop
// with the strip's own keys, and the message box. The order of the start, the end and the fatal
// error are the skeleton's.
class Program : public ProgramToolkit {
public:
    [[noreturn]] void run(const Addresses& addresses);

    NativeWindow* createWindow(EventSink sink) override;
    void showWindow() override { mainWindow_->show(); }
    void runLoop() override;
    void destroyWindow() override {
        // The tips first: they belong to the window, which would otherwise take them along.
        desktop_.destroyTips();
        if (mainWindow_) mainWindow_->destroy();
    }
    void showErrorBox(const std::string& text, std::string_view title) override {
        MessageBoxW(nullptr, widen(text, Utf8CodePage).c_str(), widen(title, Utf8CodePage).c_str(),
                    MB_OK | MB_ICONERROR | MB_TOPMOST);
    }

private:
    std::string searchUrlPrefix_;  // UTF-8
    WinInetFetcher fetcher_;
    std::unique_ptr<MainWindow> mainWindow_;
    WinDesktop desktop_{[this](int exitCode) { skeleton_.finish(exitCode); }};
    std::unique_ptr<SuggestionPopup> suggestionPopup_;
    std::unique_ptr<suggest::SuggestionController> suggestions_;
    ProgramSkeleton skeleton_{*this, desktop_, fetcher_};
};

NativeWindow* Program::createWindow(EventSink sink) {
    mainWindow_ = std::make_unique<MainWindow>(std::move(sink), searchUrlPrefix_);
    if (!mainWindow_->alive()) return nullptr;
    desktop_.bind(*mainWindow_);
    AppContext& context = skeleton_.context();
    // A picked row searches as a search asked for from outside does.
    suggestionPopup_ = std::make_unique<SuggestionPopup>(mainWindow_->window(),
                                                         mainWindow_->windowOf(Control::queryEdit));
    suggestions_ = std::make_unique<suggest::SuggestionController>(
        *suggestionPopup_, fetcher_,
        suggest::SuggestionController::Setup{.urlPrefix = context.addresses.suggestUrlPrefix,
                                             .stateFolder = suggest::stateFolder(),
                                             .runSearch = [&context](const std::string& utf8) {
                                                 EventArgs args;
                                                 args.text = fromUtf8(utf8);
                                                 dispatchEvent(context, Event::searchAsked, args);
                                             }});
    suggestionPopup_->attach(*suggestions_);
    context.searchRan = [this](const Text& query) { suggestions_->searchRan(toUtf8(query)); };
    return mainWindow_.get();
}

void Program::run(const Addresses& addresses) {
    // The window thread is a single-threaded apartment, as the shell and the tips want.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)com;
    // OLE on top: the results browser's drag and drop and its clipboard need it.
    const HRESULT ole = OleInitialize(nullptr);
    (void)ole;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    if (!markWindowThread()) skeleton_.reportFatalError(MainWindowLoadFailed);

    // Pages of the results browser open in the engine's standards mode, with the engine's own
    // protections on (before the control is first created).
    setBrowserEmulation();
    setLocalMachineLockdown();
    enableProcessFeatures();
    searchUrlPrefix_ = toUtf8(addresses.searchUrlPrefix);
    // WinINet comes with the program: a coming search has nothing of the program's to ready.
    skeleton_.run({.addresses = addresses, .userConfigDir = userConfigFolder(), .warmUp = {}});
}

void Program::runLoop() {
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
}

}  // namespace

void runProgram(const Addresses& addresses) {
    // Lives until the process ends: the program never returns from run().
    static Program program;
    program.run(addresses);
}

}  // namespace sousuo::win32
