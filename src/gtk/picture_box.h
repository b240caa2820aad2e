#pragma once
// A picture box: a drawing area that shows a decoded picture (animations play) in one of three
// display modes over the window's background.

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gtk/gobject_ptr.h"
#include "pictures/picture.h"

namespace sousuo::gtk {

class PictureBox {
public:
    /// A picture at its natural size (display mode 0) is drawn pictureScale times as large, so it
    /// keeps its size beside the text on a screen with larger text.
    PictureBox(int width, int height, double pictureScale = 1.0);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    GtkWidget* widget() const { return widget_; }

    /// Shows the decoded picture in place of the one before; a picture without frames leaves
    /// the box bare.
    void setPicture(Picture picture);
    /// 0 natural size at the top-left, 1 stretched over the box, 2 centred and shrunk to fit.
    void setDisplayMode(int mode);
    int displayMode() const { return mode_; }
    /// How many frames the current picture has (0 for a bare box); for tests and logs.
    std::size_t frameCount() const { return frames_.size(); }

private:
    using Surface = std::unique_ptr<cairo_surface_t, FreedBy<cairo_surface_destroy>>;

    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean onFrameTimer(gpointer self);
    void draw(cairo_t* cr);
    void stopAnimation();
    void scheduleNextFrame();

    GtkWidget* widget_;
    int width_;
    int height_;
    double pictureScale_;
    int mode_ = 0;
    std::vector<Surface> frames_;
    std::vector<int> delays_;
    std::size_t current_ = 0;
    SourceId timer_;
};

}  // namespace sousuo::gtk
