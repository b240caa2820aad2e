#pragma once
// A label drawn by hand: background, an optional one-pixel border and a caption laid out by Pango,
// clipped to the label's own size (a GtkLabel would grow the label to fit its text).

#include <gtk/gtk.h>

#include <string>

#include "core/window_style.h"
#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {

class Label {
public:
    /// A font the style gives in pixels grows by textScale, as the desktop's own font grows with
    /// its text size.
    Label(int width, int height, const LabelStyle& style, double textScale = 1.0);
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    GtkWidget* widget() const { return widget_; }
    void setCaption(std::string utf8);
    const std::string& caption() const { return caption_; }
    /// Lays the caption out without drawing it, so that the faces of the label's font are open
    /// before it first shows: opening a CJK face costs the window thread milliseconds.
    void openFont();

private:
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    void draw(cairo_t* cr);
    /// A caption laid out in the label's font and fitted to its box, and where it is drawn.
    struct Layout {
        GObjectPtr<PangoLayout> layout;
        int x = 0;
        int y = 0;
    };
    Layout layout(const std::string& caption) const;

    GtkWidget* widget_;
    int width_;
    int height_;
    LabelStyle style_;
    double textScale_;
    std::string caption_;
};

}  // namespace sousuo::gtk
