#pragma once
// What both platforms' desktop services share: the window they act on, and the end of the program
// handed to the window thread. A platform derives from it and translates the rest of Desktop to
// its toolkit.

#include <functional>
#include <memory>
#include <utility>

#include "core/desktop.h"
#include "core/window_scale.h"
#include "core/window_thread.h"

namespace sousuo {

template <typename Window>
class WindowDesktop : public Desktop {
public:
    /// Acts on the window that `window` holds (none before it has been created); endProgram hands
    /// the end to `finish` on the window thread.
    WindowDesktop(const std::unique_ptr<Window>& window, std::function<void(int)> finish)
        : window_(window), finish_(std::move(finish)) {}

    void endProgram(int exitCode) override { endOnWindowThread(finish_, exitCode); }
    double windowScale() override {
        const Window* window = liveWindow();
        return window ? window->scale() : SmallestScale;
    }

protected:
    /// The window while it exists; null before it has been created and once it is gone.
    Window* liveWindow() const { return window_ && window_->alive() ? window_.get() : nullptr; }

    const std::unique_ptr<Window>& window_;

private:
    std::function<void(int)> finish_;
};

}  // namespace sousuo
