#pragma once
// MainWindow and its eight controls, built from the window layout, with their events mapped to the
// program's events; the window model's NativeWindow, each call translated to Win32 (and the
// program's Text to UTF-16 and back). Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/control_table.h"
#include "app/events.h"
#include "app/native_window.h"
#include "app/tab_order.h"
#include "core/window_layout.h"
#include "core/window_scale.h"
#include "win32/browser/results_view.h"
#include "win32/label.h"
#include "win32/picture_box.h"
#include "win32/screen_dpi.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class MainWindow final : public NativeWindow {
public:
    /// Creates the window hidden at the strip's size at its DPI (455 x 33 at 96), centred on the
    /// primary monitor, with its controls: top-most, without a frame, as a tool window (no
    /// task-bar button). The search address's prefix (UTF-8) tells the query of a failed search
    /// to the program's own page.
    MainWindow(EventSink sink, std::string utf8SearchUrlPrefix);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND window() const { return window_; }

    /// The native window of a control (the window itself for mainWindow); null once destroyed.
    HWND windowOf(Control control) const { return handles_.find(control); }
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

    /// Shows the window and puts the keyboard focus into queryEdit.
    void show();
    /// Destroys the window; its destroy event is still reported to the sink.
    void destroy();

    // NativeWindow. Places and sizes are in device pixels.
    /// The window's DPI over 96, at least 1.
    double windowScale() const override { return scale_; }
    bool alive() const override { return window_ != nullptr; }
    std::intptr_t handleOf(Control control) const override {
        return reinterpret_cast<std::intptr_t>(windowOf(control));
    }
    Point windowPlace() const override;
    Size windowSize() const override { return controlSize(Control::mainWindow); }
    void moveWindow(int left, int top) override;
    void setWindowWidth(int width) override { setWindowSize(width, windowSize().height); }
    void setWindowHeight(int height) override { setWindowSize(windowSize().width, height); }
    void stripStateChanged(bool expanded, std::span<const Control> tabOrder) override;
    Point controlPlace(Control control) const override;
    Size controlSize(Control control) const override;
    void placeControl(Control control, int left, int top) override;
    void sizeControl(Control control, int width, int height) override;
    bool visible(Control control) const override;
    void setVisible(Control control, bool visible) override;
    bool enabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setWindowTitle(const Text& title) override;
    Text labelCaption(Control label) const override;
    void setLabelCaption(Control label, const Text& caption) override;
    Text editText() const override;
    void setEditText(const Text& text) override;
    void showPicture(Control pictureBox, Picture picture) override;
    int displayMode(Control pictureBox) const override;
    void setDisplayMode(Control pictureBox, int mode) override;
    std::intptr_t beginCaptionDrag(std::intptr_t second) override;

private:
    void setWindowSize(int width, int height);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM first, LPARAM second);
    static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                          UINT_PTR id, DWORD_PTR self);
    void buildControls();
    /// Takes the DPI: the layout at its scale, the fonts and the pictures made again.
    void applyDpi(UINT dpi);
    void layoutControls();
    Control focusedControl() const;
    void focusControl(Control control);
    /// On activation: the focus goes back to the control that had it when the window lost the
    /// activation, if that control still exists; otherwise into queryEdit.
    void returnFocus();
    /// Tells the input method where the query field's caret now is on the screen.
    void placeInputMethod();
    BrowserHandlers browserHandlers();
    void reportDestroy();

    EventSink sink_;
    std::string searchUrlPrefix_;  // UTF-8
    HWND window_ = nullptr;
    ControlTable<HWND> handles_;
    ControlTable<std::unique_ptr<PictureBox>> pictures_;
    ControlTable<std::unique_ptr<Label>> labels_;
    std::unique_ptr<ResultsView> results_;
    std::span<const Control> tabOrder_ = tabOrderFor(false);  // as last reported
    Control focusOnReturn_ = Control::mainWindow;             // mainWindow: none remembered
    bool destroyReported_ = false;  // the will-be-destroyed event comes at most once
    bool pointerInField_ = false;   // the pointer is over queryEdit, as its last messages said
    UINT dpi_ = LayoutDpi;
    double scale_ = SmallestScale;
    FontObject messageFont_;  // the desktop's message font at dpi_
};

}  // namespace sousuo::win32
