/*
 * Shows a decoded picture in a drawing area. Each frame of a picture is turned into a Cairo image
 * surface when the picture is set. The draw signal paints the current frame, placed and scaled by
 * the layout for the display mode. With two or more frames, a one-shot GLib timeout moves to the
 * next frame and schedules the one after it. Setting a new picture or destroying the box removes
 * any pending timer first.
 */
#include "gtk/picture_box.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/window_access.h"
#include "gtk/control_area.h"
#include "pictures/picture_layout.h"

namespace sousuo::gtk {
namespace {

// Cairo wants premultiplied native-endian ARGB; the decoders give straight RGBA.
std::unique_ptr<cairo_surface_t, FreedBy<cairo_surface_destroy>> surfaceFromFrame(
    const PictureFrame& frame) {
    std::unique_ptr<cairo_surface_t, FreedBy<cairo_surface_destroy>> owned(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height));
    cairo_surface_t* surface = owned.get();
    // A surface that Cairo could not create gives null, and setPicture then drops the whole
    // picture.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Flushed before its pixels are written directly through the data pointer.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < frame.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Source rows are packed at width × 4 bytes, while Cairo's rows step by its own stride,
        // which may be larger.
        const std::uint8_t* src = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
        for (int x = 0; x < frame.width; ++x, src += 4) {
            const std::uint32_t a = src[3];
            // Premultiplied with integer division, so red 200 at alpha 128 becomes 200 × 128 / 255
            // = 100.
            const std::uint32_t r = src[0] * a / 255;
            const std::uint32_t g = src[1] * a / 255;
            const std::uint32_t b = src[2] * a / 255;
            // Written as one native-endian 32-bit word, so the byte order follows the platform as
            // CAIRO_FORMAT_ARGB32 requires.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells Cairo that its pixels were changed outside its own drawing.
    cairo_surface_mark_dirty(surface);
    return owned;
}

int screenDepth(GtkWidget* widget) {
    GdkVisual* visual = gdk_screen_get_system_visual(gtk_widget_get_screen(widget));
    // Without a system visual, a depth of 24 is assumed.
    return visual ? gdk_visual_get_depth(visual) : 24;
}

}  // namespace

PictureBox::PictureBox(int width, int height, double pictureScale)
    : widget_(newControlArea()), width_(width), height_(height), pictureScale_(pictureScale) {
    gtk_widget_set_size_request(widget_, width, height);
    gtk_widget_add_events(widget_, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(widget_, "draw", G_CALLBACK(onDraw), this);
}

PictureBox::~PictureBox() { stopAnimation(); }

void PictureBox::setPicture(Picture picture) {
    stopAnimation();
    frames_.clear();
    delays_.clear();
    current_ = 0;
    for (const PictureFrame& frame : picture.frames) {
        Surface surface = surfaceFromFrame(frame);
        // One failed frame discards every frame, so a partial animation never plays.
        if (!surface) {
            frames_.clear();
            delays_.clear();
            break;
        }
        frames_.push_back(std::move(surface));
        delays_.push_back(frame.delayMs);
    }
    scheduleNextFrame();
    gtk_widget_queue_draw(widget_);
}

void PictureBox::setDisplayMode(int mode) {
    mode = clampDisplayMode(mode);
    if (mode == mode_) return;
    mode_ = mode;
    gtk_widget_queue_draw(widget_);
}

void PictureBox::stopAnimation() { timer_.remove(); }

void PictureBox::scheduleNextFrame() {
    // A still picture or a bare box gets no timer.
    if (frames_.size() < 2) return;
    timer_ =
        g_timeout_add(static_cast<guint>(shownFrameDelay(delays_[current_])), onFrameTimer, this);
}

gboolean PictureBox::onFrameTimer(gpointer self) {
    auto* box = static_cast<PictureBox*>(self);
    // The callback returns G_SOURCE_REMOVE, so the source ends here and timer_ must no longer hold
    // its id.
    box->timer_.ended();
    // Wraps around: with three frames, frame 2 is followed by frame 0.
    box->current_ = (box->current_ + 1) % box->frames_.size();
    gtk_widget_queue_draw(box->widget_);
    box->scheduleNextFrame();
    return G_SOURCE_REMOVE;
}

gboolean PictureBox::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<PictureBox*>(self)->draw(cr);
    // FALSE lets other draw handlers still run.
    return FALSE;
}

void PictureBox::draw(cairo_t* cr) {
    if (frames_.empty()) return;  // the window's background shows through
    cairo_surface_t* surface = frames_[current_].get();
    const int pictureWidth = cairo_image_surface_get_width(surface);
    const int pictureHeight = cairo_image_surface_get_height(surface);
    // The natural size is scaled first: a 100 × 50 frame at scale 1.5 goes to the layout as 150 ×
    // 75.
    const Rect target = layoutPicture(
        mode_, static_cast<int>(std::lround(pictureWidth * pictureScale_)),
        static_cast<int>(std::lround(pictureHeight * pictureScale_)), width_, height_);
    if (target.width <= 0 || target.height <= 0) return;

    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width_, height_);
    // Clipped to the box, so a natural-size picture larger than the box paints nothing outside it.
    cairo_clip(cr);
    cairo_translate(cr, target.left, target.top);
    // Maps the frame's own pixels onto the target rectangle, stretching or shrinking as the mode
    // chose.
    cairo_scale(cr, static_cast<double>(target.width) / pictureWidth,
                static_cast<double>(target.height) / pictureHeight);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothScaling(screenDepth(widget_))
                                                       ? CAIRO_FILTER_GOOD
                                                       : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace sousuo::gtk
