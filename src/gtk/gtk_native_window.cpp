#include "gtk/gtk_native_window.h"

#include <utility>

#include "core/charset.h"
#include "gtk/window_thread.h"

namespace sousuo::gtk {

std::intptr_t GtkNativeWindow::handleOf(Control control) const {
    return alive() ? reinterpret_cast<std::intptr_t>(window_->handleOf(control)) : 0;
}

std::pair<int, int> GtkNativeWindow::controlPlace(Control control) {
    return window_->controlPlace(control);
}
std::pair<int, int> GtkNativeWindow::controlSize(Control control) {
    std::pair<int, int> size;
    gtk_widget_get_size_request(window_->handleOf(control), &size.first, &size.second);
    return size;
}
void GtkNativeWindow::placeControl(Control control, int left, int top) {
    window_->placeControl(control, left, top);
}
void GtkNativeWindow::sizeControl(Control control, int width, int height) {
    window_->sizeControl(control, width, height);
}

bool GtkNativeWindow::visible(Control control) {
    return gtk_widget_get_visible(window_->handleOf(control));
}
void GtkNativeWindow::setVisible(Control control, bool visible) {
    gtk_widget_set_visible(window_->handleOf(control), visible);
}
bool GtkNativeWindow::enabled(Control control) {
    return gtk_widget_get_sensitive(window_->handleOf(control));
}
void GtkNativeWindow::setEnabled(Control control, bool enabled) {
    gtk_widget_set_sensitive(window_->handleOf(control), enabled);
}

void GtkNativeWindow::setWindowTitle(const Text& title) {
    gtk_window_set_title(window_->window(), toUtf8(title).c_str());
}
Text GtkNativeWindow::labelCaption(Control label) {
    return fromUtf8(window_->label(label)->caption());
}
void GtkNativeWindow::setLabelCaption(Control label, const Text& caption) {
    window_->label(label)->setCaption(toUtf8(caption));
}
Text GtkNativeWindow::editText() { return fromUtf8(gtk_entry_get_text(window_->queryEdit())); }
void GtkNativeWindow::setEditText(const Text& text) {
    gtk_entry_set_text(window_->queryEdit(), toUtf8(text).c_str());
}

void GtkNativeWindow::showPicture(Control pictureBox, Picture picture) {
    window_->pictureBox(pictureBox)->setPicture(std::move(picture));
}
int GtkNativeWindow::displayMode(Control pictureBox) {
    return window_->pictureBox(pictureBox)->displayMode();
}
void GtkNativeWindow::setDisplayMode(Control pictureBox, int mode) {
    window_->pictureBox(pictureBox)->setDisplayMode(mode);
}

std::intptr_t GtkNativeWindow::beginCaptionDrag(std::intptr_t /*second*/) {
    // Let the window manager move the window with the pointer until the button is released,
    // from where the press happened (or where the pointer is, without an event at hand).
    GdkEvent* event = gtk_get_current_event();
    double rootX = 0;
    double rootY = 0;
    guint button = 1;
    if (!event || !gdk_event_get_root_coords(event, &rootX, &rootY)) {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        int x = 0;
        int y = 0;
        gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
        rootX = x;
        rootY = y;
    }
    if (event) gdk_event_get_button(event, &button);
    window_->beginMoveDrag(static_cast<int>(button ? button : 1), static_cast<int>(rootX),
                           static_cast<int>(rootY), gtk_get_current_event_time());
    if (event) gdk_event_free(event);
    return 0;
}

WindowThreadHandOff windowThreadHandOff() {
    return {.onWindowThread = onWindowThread, .runOnWindowThread = runOnWindowThread};
}

}  // namespace sousuo::gtk
