#pragma once
// The desktop services on Windows: hover tips, message boxes, opening links, the monitors and the
// end of the program, and the navigations of the results browser.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/desktop.h"
#include "win32/screen_dpi.h"
#include "win32/unique_window.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class MainWindow;

class WinDesktop final : public Desktop {
public:
    /// endProgram hands the end to `finish` on the window thread.
    explicit WinDesktop(std::function<void(int)> finish) : finish_(std::move(finish)) {}

    /// The window the services act on from now on (the results browser, the tips' owner and
    /// controls); it must outlive the desktop. Window thread.
    void bind(MainWindow& window) { window_ = &window; }

    void navigateBrowser(const Text& address, NavigationOrigin origin) override;
    /// The browser control starts with its first navigation (win32/browser/results_view.h).
    void prepareBrowser() override {}
    bool createTipWindow(bool balloon) override;
    void addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) override;
    void showMessageBox(const Text& text, const Text& title) override;
    bool openUri(const std::string& uri) override;
    std::vector<Rect> monitors() override { return listMonitors(false); }
    std::vector<Rect> workAreas() override { return listMonitors(true); }
    void endProgram(int exitCode) override;
    double windowScale() override;

    /// Destroys the hover-tip window, before the window it belongs to goes. Window thread.
    void destroyTips() { tips_.reset(); }

private:
    /// The window while it exists; null before it has been created and once it is gone.
    MainWindow* liveWindow() const;
    std::vector<Rect> listMonitors(bool workAreas);

    std::function<void(int)> finish_;
    MainWindow* window_ = nullptr;
    FontObject tipFont_;  // the desktop's message font at the strip's DPI when the tips came
    UniqueWindow tips_;   // goes before its font
};

}  // namespace sousuo::win32
