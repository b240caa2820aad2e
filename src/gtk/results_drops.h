#pragma once
// Which drops on the results view are the user's navigation. A link or file dropped from outside
// the program opens in the view; a drag from the page (whose helper marks the window it starts
// from, view/view_messages.h PageDragMark) or from the strip's own widgets is none. Window thread
// only.

#include <gtk/gtk.h>

#include <string>

namespace sousuo::gtk {

/// The address a drop carries: the first of its URIs, else the first line of its text. What it
/// may open is dropMayOpen's (core/web_address.h) to say.
std::string droppedAddress(GtkSelectionData* data);

/// Whether the drag started inside the program: in the strip's widgets or in the page.
bool dragFromInside(GdkDragContext* context);

/// Keeps the socket that embeds the helper's view from passing drops on to the helper, which
/// refuses them: they stay with the widget around it.
void keepDropsFromHelper(GtkWidget* socket);

}  // namespace sousuo::gtk
