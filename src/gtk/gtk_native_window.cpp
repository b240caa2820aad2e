// The strip's GTK window as the window model sees it: each call translates to GTK (and the
// program's Text to UTF-8 and back).

#include <utility>

#include "app/forwarding_native_window.h"
#include "core/charset.h"
#include "gtk/main_window.h"

namespace sousuo::gtk {
namespace {

// Each override hands the call to the strip's MainWindow, or to the GTK widget that its handleOf
// gives for the control.
class GtkNativeWindow : public ForwardingNativeWindow<MainWindow> {
public:
    using ForwardingNativeWindow::ForwardingNativeWindow;

    std::pair<int, int> windowPlace() override { return window_->windowPlace(); }
    void moveWindow(int left, int top) override { window_->moveWindow(left, top); }
    void setWindowWidth(int width) override { window_->setWindowWidth(width); }
    void setWindowHeight(int height) override { window_->setWindowHeight(height); }

    // Reads the size the control was asked for, not the size it was given, and converts each side
    // from GTK's pixels with toDevice.
    std::pair<int, int> controlSize(Control control) override {
        std::pair<int, int> size;
        gtk_widget_get_size_request(window_->handleOf(control), &size.first, &size.second);
        return {window_->toDevice(size.first), window_->toDevice(size.second)};
    }

    // The widget's own visible flag: a visible widget inside a hidden parent still reports true.
    bool visible(Control control) override {
        return gtk_widget_get_visible(window_->handleOf(control));
    }
    void setVisible(Control control, bool visible) override {
        gtk_widget_set_visible(window_->handleOf(control), visible);
    }
    // Enabled maps to GTK's sensitivity: an insensitive widget is greyed and takes no input.
    bool enabled(Control control) override {
        return gtk_widget_get_sensitive(window_->handleOf(control));
    }
    void setEnabled(Control control, bool enabled) override {
        gtk_widget_set_sensitive(window_->handleOf(control), enabled);
    }

    void setWindowTitle(const Text& title) override {
        gtk_window_set_title(window_->window(), toUtf8(title).c_str());
    }
    Text labelCaption(Control label) override { return fromUtf8(window_->label(label)->caption()); }
    void setLabelCaption(Control label, const Text& caption) override {
        window_->label(label)->setCaption(toUtf8(caption));
    }
    // The entry holds UTF-8. gtk_entry_set_text below replaces the whole text, which the entry
    // reports as a change.
    Text editText() override { return fromUtf8(gtk_entry_get_text(window_->queryEdit())); }
    void setEditText(const Text& text) override {
        gtk_entry_set_text(window_->queryEdit(), toUtf8(text).c_str());
    }

    void showPicture(Control pictureBox, Picture picture) override {
        window_->pictureBox(pictureBox)->setPicture(std::move(picture));
    }

    std::intptr_t beginCaptionDrag(std::intptr_t /*second*/) override;
};

// Always returns 0; the second handle is not used.
std::intptr_t GtkNativeWindow::beginCaptionDrag(std::intptr_t /*second*/) {
    // Let the window manager move the window with the pointer until the button is released,
    // from where the press happened (or where the pointer is, without an event at hand).
    GdkEvent* event = gtk_get_current_event();
    double rootX = 0;
    double rootY = 0;
    guint button = 1;
    // Without a current event, or with one that carries no root coordinates, the pointer's
    // position on the screen from the default seat is used instead.
    if (!event || !gdk_event_get_root_coords(event, &rootX, &rootY)) {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        int x = 0;
        int y = 0;
        gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
        rootX = x;
        rootY = y;
    }
    // An event that carries no button gives 0, which is replaced by button 1 below.
    if (event) gdk_event_get_button(event, &button);
    // Root coordinates are cut to whole pixels, so 120.7 becomes 120. Without a current event, the
    // time is GDK_CURRENT_TIME.
    window_->beginMoveDrag(static_cast<int>(button ? button : 1), static_cast<int>(rootX),
                           static_cast<int>(rootY), gtk_get_current_event_time());
    // gtk_get_current_event returns a copy, which the caller must free.
    if (event) gdk_event_free(event);
    return 0;
}

}  // namespace

std::unique_ptr<NativeWindow> makeNativeWindow(const std::unique_ptr<MainWindow>& window) {
    return std::make_unique<GtkNativeWindow>(window);
}

}  // namespace sousuo::gtk
