#pragma once
// What the handlers need of the desktop beyond the window's properties: the results browser, hover
// tips, message boxes, opening links and ending the program. src/gtk/ and src/win32/ implement it;
// tests fake it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/text.h"

namespace sousuo {

/// Where a window of the size stands centred in the area: its left and top with the fraction of
/// the halved difference dropped; the size is the window's.
constexpr Rect centredIn(const Rect& area, Size size) {
    return {area.left + (area.width - size.width) / 2, area.top + (area.height - size.height) / 2,
            size.width, size.height};
}

/// Adds a monitor's area to a listing in the order Desktop gives them: the primary monitor first.
inline void addMonitorArea(std::vector<Rect>& areas, const Rect& area, bool primary) {
    areas.insert(primary ? areas.begin() : areas.end(), area);
}

/// Who asked for a navigation of resultsBrowser: the user (a search, a drop from outside) or the
/// page on show (its request for a new window). A page's navigation belongs to the one that showed
/// the page: the results view counts the processes it starts per user's navigation.
enum class NavigationOrigin {
    user,
    page,
};

class Desktop {
public:
    virtual ~Desktop() = default;

    /// Asks resultsBrowser to open the address (a Text, converted on the way to what the browser
    /// takes) and returns at once; the page loads in the background. Window thread only.
    virtual void navigateBrowser(const Text& address, NavigationOrigin origin) = 0;

    /// Starts resultsBrowser's engine ahead of its first navigation, so that a coming search shows
    /// without the engine's start-up, and returns at once. Does nothing while the engine runs.
    /// Window thread only.
    virtual void prepareBrowser() = 0;

    /// Creates the process's one hover-tip window with its style fixed for good. False when it
    /// cannot be created. Window thread only.
    virtual bool createTipWindow(bool balloon) = 0;

    /// Registers one more tool on the tip window: while the pointer rests on the control named by
    /// the handle, the tip shows the text. Window thread only.
    virtual void addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) = 0;

    /// Shows a message box with one OK button and no parent window, so MainWindow stays usable,
    /// and returns when the user has closed it. Text and title are Text. Any thread.
    virtual void showMessageBox(const Text& text, const Text& title) = 0;

    /// Opens a UTF-8 URI with the desktop's default handler, without a shell, when desktopMayOpen
    /// (core/web_address.h) lets it through; false otherwise or when it fails. Any thread.
    virtual bool openUri(const std::string& uri) = 0;

    /// The monitors' areas in screen pixels, the primary monitor first. Window thread.
    virtual std::vector<Rect> monitors() = 0;

    /// The monitors' work areas (each monitor's area less the desktop's panels) in screen pixels,
    /// the primary monitor first. Window thread.
    virtual std::vector<Rect> workAreas() = 0;

    /// MainWindow's scale: how many device pixels a pixel of the 96-DPI layout takes on its screen,
    /// at least 1 (core/window_scale.h). The window's properties are in device pixels; the sizes
    /// the handlers write are the layout's at this scale. Window thread.
    virtual double windowScale() = 0;

    /// Ends the program with the exit code. In the real program this never returns; from a thread
    /// other than the window thread it hands the end to the window thread and waits there for good.
    /// The program calls it through endProgram (program/end_command.h), which stops the handlers
    /// first.
    virtual void endProgram(int exitCode) = 0;
};

}  // namespace sousuo
