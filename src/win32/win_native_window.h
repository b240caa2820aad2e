#pragma once
// The strip's Win32 window as the window model sees it: each call translates to Win32 (and the
// program's Text to UTF-16 and back). Window thread only.

#include "app/native_window.h"
#include "win32/main_window.h"

namespace sousuo::win32 {

class WinNativeWindow : public NativeWindow {
public:
    /// The window the calls act on; set once it has been created.
    void attach(MainWindow* window) { window_ = window; }

    bool alive() const override { return window_ && window_->alive(); }
    std::intptr_t handleOf(Control control) const override;

    std::pair<int, int> windowPlace() override;
    std::pair<int, int> windowSize() override { return window_->windowSize(); }
    void moveWindow(int left, int top) override;
    void setWindowWidth(int width) override;
    void setWindowHeight(int height) override;

    std::pair<int, int> controlPlace(Control control) override {
        return window_->controlPlace(control);
    }
    std::pair<int, int> controlSize(Control control) override {
        return window_->controlSize(control);
    }
    void placeControl(Control control, int left, int top) override {
        window_->placeControl(control, left, top);
    }
    void sizeControl(Control control, int width, int height) override {
        window_->sizeControl(control, width, height);
    }

    bool visible(Control control) override;
    void setVisible(Control control, bool visible) override;
    bool enabled(Control control) override;
    void setEnabled(Control control, bool enabled) override;

    void setWindowTitle(const Text& title) override;
    Text labelCaption(Control label) override;
    void setLabelCaption(Control label, const Text& caption) override;
    Text editText() override;
    void setEditText(const Text& text) override;

    void showPicture(Control pictureBox, Picture picture) override;
    int displayMode(Control pictureBox) override;
    void setDisplayMode(Control pictureBox, int mode) override;

    std::intptr_t beginCaptionDrag(std::intptr_t second) override;

private:
    MainWindow* window_ = nullptr;
};

/// The window thread's hand-off for the window model.
WindowThreadHandOff windowThreadHandOff();

}  // namespace sousuo::win32
