#pragma once
// The desktop services on Windows: hover tips, message boxes, opening links, the monitors and the
// end of the program, and the navigations of the results browser.

#include <functional>

#include "core/desktop.h"
#include "win32/main_window.h"

namespace sousuo::win32 {

class WinDesktop : public Desktop {
public:
    /// endProgram hands the end to this routine on the window thread.
    explicit WinDesktop(std::function<void(int)> finish) : finish_(std::move(finish)) {}

    void attach(MainWindow* window) { window_ = window; }

    void navigateBrowser(const Text& address) override;
    bool createTipWindow(bool balloon) override;
    void addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) override;
    void showMessageBox(const Text& text, const Text& title) override;
    bool openUri(const std::string& uri) override;
    std::vector<ScreenRect> monitors() override;
    std::vector<ScreenRect> workAreas() override;
    void endProgram(int exitCode) override;

private:
    std::vector<ScreenRect> listMonitors(bool workAreas);

    std::function<void(int)> finish_;
    MainWindow* window_ = nullptr;
    HWND tips_ = nullptr;
};

/// Whether the UTF-8 address may be handed to the shell: http or https only, so that no other
/// handler (a command interpreter, a file) is ever started.
bool openableByShell(const std::string& uri);

}  // namespace sousuo::win32
