#pragma once
// The part of NativeWindow that a platform's MainWindow answers itself, under the same names on
// both platforms: whether it is alive, the controls' handles, the window's size, the controls'
// places and sizes, the picture boxes' display modes. A platform derives from it and translates
// the rest to its toolkit. Window thread only.

#include <cstdint>
#include <memory>
#include <utility>

#include "app/native_window.h"

namespace sousuo {

template <typename Window>
class ForwardingNativeWindow : public NativeWindow {
public:
    /// Acts on the window that `window` holds (none before it has been created).
    explicit ForwardingNativeWindow(const std::unique_ptr<Window>& window) : window_(window) {}

    bool alive() const override { return window_ && window_->alive(); }
    std::intptr_t handleOf(Control control) const override {
        return alive() ? reinterpret_cast<std::intptr_t>(window_->handleOf(control)) : 0;
    }
    std::pair<int, int> windowSize() override { return window_->windowSize(); }

    std::pair<int, int> controlPlace(Control control) override {
        return window_->controlPlace(control);
    }
    void placeControl(Control control, int left, int top) override {
        window_->placeControl(control, left, top);
    }
    void sizeControl(Control control, int width, int height) override {
        window_->sizeControl(control, width, height);
    }

    int displayMode(Control pictureBox) override {
        return window_->pictureBox(pictureBox)->displayMode();
    }
    void setDisplayMode(Control pictureBox, int mode) override {
        window_->pictureBox(pictureBox)->setDisplayMode(mode);
    }

protected:
    const std::unique_ptr<Window>& window_;
};

}  // namespace sousuo
