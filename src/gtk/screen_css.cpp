/*
 * Loads the CSS text into a new provider and adds it to the default screen above the theme; the
 * screen holds its own reference, so the local pointer drops only ours.
 */
#include "gtk/screen_css.h"

#include <gtk/gtk.h>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {

void addScreenCss(const char* css) {
    const GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace sousuo::gtk
