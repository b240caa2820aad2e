#pragma once
// A label drawn by hand: background, an optional one-pixel border and a caption laid out by Pango,
// clipped to the label's own size (a GtkLabel would grow the label to fit its text).

#include <gtk/gtk.h>

#include <string>

#include "core/window_style.h"

namespace sousuo::gtk {

class Label {
public:
    Label(int width, int height, const LabelStyle& style);
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    GtkWidget* widget() const { return widget_; }
    void setCaption(std::string utf8);
    const std::string& caption() const { return caption_; }

private:
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    void draw(cairo_t* cr);

    GtkWidget* widget_;
    int width_;
    int height_;
    LabelStyle style_;
    std::string caption_;
};

}  // namespace sousuo::gtk
