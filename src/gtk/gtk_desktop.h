#pragma once
// The desktop services on GTK: the results browser, hover tips, message boxes, opening links,
// the monitors and the end of the program; and their message box, which the program's
// fatal-error box shares.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/desktop.h"

namespace sousuo::gtk {

class MainWindow;

class GtkDesktop final : public Desktop {
public:
    /// endProgram hands the end to `finish` on the window thread.
    explicit GtkDesktop(std::function<void(int)> finish) : finish_(std::move(finish)) {}

    /// The window the services act on from now on (the results browser, the tips' controls); it
    /// must outlive the desktop. Window thread.
    void bind(MainWindow& window) { window_ = &window; }

    void navigateBrowser(const Text& address, NavigationOrigin origin) override;
    void prepareBrowser() override;
    bool createTipWindow(bool balloon) override;
    void addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) override;
    void showMessageBox(const Text& text, const Text& title) override;
    bool openUri(const std::string& uri) override;
    std::vector<Rect> monitors() override;
    std::vector<Rect> workAreas() override;
    void endProgram(int exitCode) override;
    double windowScale() override;

private:
    /// The window while it exists; null before it has been created and once it is gone.
    MainWindow* liveWindow() const;

    std::function<void(int)> finish_;
    MainWindow* window_ = nullptr;
};

/// Shows a message box (UTF-8 texts) with one OK button and no parent, and returns when it has been
/// closed. The window stays usable meanwhile. Window thread.
void runMessageBox(const std::string& text, const std::string& title, GtkMessageType type);

}  // namespace sousuo::gtk
