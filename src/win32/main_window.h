#pragma once
// MainWindow and its eight controls, built from the window layout, with their events mapped to the
// program's events. Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/control_table.h"
#include "app/events.h"
#include "app/native_window.h"
#include "core/desktop.h"
#include "core/window_layout.h"
#include "core/window_scale.h"
#include "win32/browser/results_view.h"
#include "win32/label.h"
#include "win32/picture_box.h"
#include "win32/screen_dpi.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class MainWindow {
public:
    /// Creates the window hidden at the strip's size at its DPI (455 x 33 at 96), centred on the
    /// primary monitor, with its controls:
    /// top-most, without a frame, as a tool window (no task-bar button).
    explicit MainWindow(EventSink sink);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// False once the native window has been destroyed.
    bool alive() const { return window_ != nullptr; }
    HWND window() const { return window_; }

    /// The native window of a control (the window itself for mainWindow); null once destroyed.
    HWND handleOf(Control control) const { return handles_.find(control); }
    /// The control whose native window this is, if any.
    std::optional<Control> controlOf(HWND handle) const { return handles_.controlOf(handle); }

    /// resultsBrowser's view; null once the window is destroyed.
    ResultsView* results() const { return results_.get(); }
    /// Offers a key message to the results browser first (the page's own keys); true when the
    /// browser took it and the message loop must not dispatch it.
    bool translateBrowserKey(MSG& message) { return results_ && results_->translateKey(message); }
    /// The strip's own dialog keys, for a key message meant for one of its windows: Tab and
    /// Shift+Tab move the keyboard focus round the Tab order. True when the key was taken and the
    /// message loop must not dispatch it.
    bool handleDialogKey(const MSG& message);

    PictureBox* pictureBox(Control control) const { return pictures_.find(control); }
    Label* label(Control control) const { return labels_.find(control); }

    /// A child control's place relative to its parent, and its size, as laid out now.
    std::pair<int, int> controlPlace(Control control) const;
    std::pair<int, int> controlSize(Control control) const;
    /// Moves or sizes a child control (parent-relative coordinates).
    void placeControl(Control control, int left, int top);
    void sizeControl(Control control, int width, int height);

    /// How many device pixels a pixel of the 96-DPI layout takes: the window's DPI over 96, at
    /// least 1. Places and sizes are in device pixels.
    double scale() const { return scale_; }

    /// The window's size; setting one dimension keeps the other and the top-left corner.
    std::pair<int, int> windowSize() const;
    void setWindowSize(int width, int height);

    /// Shows the window and puts the keyboard focus into queryEdit.
    void show();
    /// Destroys the window; its destroy event is still reported to the sink.
    void destroy();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM first, LPARAM second);
    static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                          UINT_PTR id, DWORD_PTR self);
    void buildControls();
    /// Takes the DPI: the layout at its scale, the fonts and the pictures made again.
    void applyDpi(UINT dpi);
    void layoutControls();
    Control focusedControl() const;
    void focusControl(Control control);
    BrowserHandlers browserHandlers();
    void reportDestroy();

    EventSink sink_;
    HWND window_ = nullptr;
    ControlTable<HWND> handles_;
    ControlTable<std::unique_ptr<PictureBox>> pictures_;
    ControlTable<std::unique_ptr<Label>> labels_;
    std::unique_ptr<ResultsView> results_;
    bool destroyReported_ = false;  // the will-be-destroyed event comes at most once
    UINT dpi_ = LayoutDpi;
    double scale_ = SmallestScale;
    FontHandle messageFont_;  // the desktop's message font at dpi_
};

/// The window model's narrow window onto the window that `window` holds (none before it has been
/// created or once it is gone): each call translates to Win32, the program's Text to UTF-16.
std::unique_ptr<NativeWindow> makeNativeWindow(const std::unique_ptr<MainWindow>& window);

/// The desktop services on that window: tips, message boxes, links, monitors, the navigations of
/// the results browser. endProgram hands the end to `finish` on the window thread.
std::unique_ptr<Desktop> makeDesktop(const std::unique_ptr<MainWindow>& window,
                                     std::function<void(int)> finish);

}  // namespace sousuo::win32
