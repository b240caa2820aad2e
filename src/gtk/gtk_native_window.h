#pragma once
// The strip's GTK window as the window model sees it: each call translates to GTK (and the
// program's Text to UTF-8 and back). Window thread only.

#include "app/native_window.h"
#include "gtk/main_window.h"

namespace sousuo::gtk {

class GtkNativeWindow : public NativeWindow {
public:
    /// The window the calls act on; set once it has been created.
    void attach(MainWindow* window) { window_ = window; }

    bool alive() const override { return window_ && window_->alive(); }
    std::intptr_t handleOf(Control control) const override;

    std::pair<int, int> windowPlace() override { return window_->windowPlace(); }
    std::pair<int, int> windowSize() override { return window_->windowSize(); }
    void moveWindow(int left, int top) override { window_->moveWindow(left, top); }
    void setWindowWidth(int width) override { window_->setWindowWidth(width); }
    void setWindowHeight(int height) override { window_->setWindowHeight(height); }

    std::pair<int, int> controlPlace(Control control) override;
    std::pair<int, int> controlSize(Control control) override;
    void placeControl(Control control, int left, int top) override;
    void sizeControl(Control control, int width, int height) override;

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

}  // namespace sousuo::gtk
