#include "gtk/label.h"

#include <cmath>
#include <memory>

#include "core/caption_lines.h"
#include "core/character_window.h"
#include "gtk/control_area.h"
#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {
namespace {

// Smaller than this a caption cannot be read: it is clipped instead.
constexpr int SmallestFontPixels = 6;

using FontDescriptionPtr =
    std::unique_ptr<PangoFontDescription, FreedBy<pango_font_description_free>>;

// Makes the layout's font smaller a pixel at a time until its lines fit the box.
void fitInto(PangoLayout* layout, int width, int height) {
    PangoContext* context = pango_layout_get_context(layout);
    const PangoFontDescription* own = pango_layout_get_font_description(layout);
    const FontDescriptionPtr owned(
        pango_font_description_copy(own ? own : pango_context_get_font_description(context)));
    PangoFontDescription* font = owned.get();
    double pixels = pango_font_description_get_size(font) / double(PANGO_SCALE);
    if (!pango_font_description_get_size_is_absolute(font)) {
        const double dpi = pango_cairo_context_get_resolution(context);
        pixels *= (dpi > 0 ? dpi : 96.0) / 72.0;
    }
    for (int size = static_cast<int>(std::floor(pixels));; --size) {
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        int layoutWidth = 0;
        int layoutHeight = 0;
        pango_layout_get_pixel_size(layout, &layoutWidth, &layoutHeight);
        if ((layoutWidth <= width && layoutHeight <= height) || size <= SmallestFontPixels) break;
    }
}

void setColour(cairo_t* cr, Rgb colour) {
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

}  // namespace

Label::Label(int width, int height, const LabelStyle& style, double textScale)
    : widget_(newControlArea()),
      width_(width),
      height_(height),
      style_(style),
      textScale_(textScale) {
    gtk_widget_set_size_request(widget_, width, height);
    gtk_widget_add_events(widget_, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(widget_, "draw", G_CALLBACK(onDraw), this);
}

void Label::setCaption(std::string utf8) {
    caption_ = std::move(utf8);
    gtk_widget_queue_draw(widget_);
}

gboolean Label::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<Label*>(self)->draw(cr);
    return FALSE;
}

Label::Layout Label::layout(const std::string& caption) const {
    // No character is narrower than a pixel, so the label never shows more characters than it
    // has pixels: a centred line shows the middle of at most twice its width, a wrapped text the
    // start of at most its area. A huge caption is cut to that before it is laid out.
    const std::size_t width = static_cast<std::size_t>(width_);
    const std::size_t height = static_cast<std::size_t>(height_);
    const std::string shown(style_.centred
                                ? characterWindow(caption, 2 * width, KeptPart::middle)
                                : characterWindow(caption, width * height, KeptPart::start));
    const bool broken = style_.charactersPerLine > 0;
    const std::string text = brokenEvery<char>(shown, style_.charactersPerLine, "\n");
    Layout laid{GObjectPtr<PangoLayout>(gtk_widget_create_pango_layout(widget_, text.c_str()))};
    PangoLayout* layout = laid.layout.get();
    if (!style_.font.empty()) {
        const FontDescriptionPtr owned(
            pango_font_description_from_string(std::string(style_.font).c_str()));
        PangoFontDescription* font = owned.get();
        if (pango_font_description_get_size_is_absolute(font)) {
            pango_font_description_set_absolute_size(
                font, std::round(pango_font_description_get_size(font) * textScale_));
        }
        pango_layout_set_font_description(layout, font);
    }
    if (broken) fitInto(layout, width_, height_);
    if (style_.centred) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        int textWidth = 0;
        int textHeight = 0;
        pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
        laid.x = (width_ - textWidth) / 2;
        laid.y = (height_ - textHeight) / 2;
    } else {
        pango_layout_set_width(layout, width_ * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    return laid;
}

void Label::openFont() {
    // A caption that has not come yet (the banner's): a CJK sample opens the same faces.
    const Layout laid = layout(caption_.empty() ? std::string("横幅") : caption_);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(laid.layout.get(), &width, &height);
}

void Label::draw(cairo_t* cr) {
    if (style_.background) {
        setColour(cr, *style_.background);
        cairo_paint(cr);
    }
    if (style_.border) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, width_ - 1, height_ - 1);
        cairo_stroke(cr);
    }
    if (caption_.empty()) return;
    const Layout laid = layout(caption_);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width_, height_);
    cairo_clip(cr);
    setColour(cr, style_.foreground);
    cairo_move_to(cr, laid.x, laid.y);
    pango_cairo_show_layout(cr, laid.layout.get());
    cairo_restore(cr);
}

}  // namespace sousuo::gtk
