#pragma once
// What the window model asks of a platform's window: the narrow set of calls that each toolkit
// layer translates. Everything about properties (what is stored, defaults, clamping, which
// property a call serves) lives in the model, once. Window thread only.

#include <cstdint>
#include <functional>
#include <span>

#include "core/controls.h"
#include "core/text.h"
#include "pictures/picture.h"

namespace sousuo {

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    /// True while MainWindow exists.
    virtual bool alive() const = 0;
    /// A non-zero number naming the control's native widget or window; 0 when it has none.
    virtual std::intptr_t handleOf(Control control) const = 0;

    /// How many device pixels a pixel of the 96-DPI layout takes on the window's screen, at least
    /// 1 (core/window_scale.h). The places and sizes below are in device pixels.
    virtual double windowScale() const = 0;

    /// MainWindow's top-left corner on the screen, and its size.
    virtual Point windowPlace() const = 0;
    virtual Size windowSize() const = 0;
    virtual void moveWindow(int left, int top) = 0;
    virtual void setWindowWidth(int width) = 0;
    virtual void setWindowHeight(int height) = 0;
    /// The window has been expanded for the results or collapsed to the strip; the model reports
    /// each change once (the first size it writes counts as one) with the keyboard order for the
    /// new state (app/tab_order.h), which the platform applies.
    virtual void stripStateChanged(bool expanded, std::span<const Control> tabOrder) = 0;

    /// A control's place in the window and its size.
    virtual Point controlPlace(Control control) const = 0;
    virtual Size controlSize(Control control) const = 0;
    virtual void placeControl(Control control, int left, int top) = 0;
    virtual void sizeControl(Control control, int width, int height) = 0;

    virtual bool visible(Control control) const = 0;
    virtual void setVisible(Control control, bool visible) = 0;
    virtual bool enabled(Control control) const = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;

    virtual void setWindowTitle(const Text& title) = 0;
    virtual Text labelCaption(Control label) const = 0;
    virtual void setLabelCaption(Control label, const Text& caption) = 0;
    virtual Text editText() const = 0;
    virtual void setEditText(const Text& text) = 0;

    /// Shows the decoded picture in the picture box, in place of the one it had; a picture
    /// without frames leaves the box bare. The model decodes before the hand-off, so the window
    /// thread never decodes.
    virtual void showPicture(Control pictureBox, Picture picture) = 0;
    virtual int displayMode(Control pictureBox) const = 0;
    virtual void setDisplayMode(Control pictureBox, int mode) = 0;

    /// A left press on MainWindow's caption: the platform moves the window with the pointer
    /// until the button is released. `second` is the message's second argument.
    virtual std::intptr_t beginCaptionDrag(std::intptr_t second) = 0;
};

/// How calls from other threads reach the window thread.
struct WindowThreadHandOff {
    /// True on the window thread.
    std::function<bool()> onWindowThread;
    /// Runs the work on the window thread and returns when it has run (at once there).
    std::function<void(std::function<void()>)> runOnWindowThread;
};

}  // namespace sousuo
