"""A small window whose label can be dragged, carrying one URI: what a file manager or a browser
offers when the user drags a file or a link; with --text, plain text instead, as an editor offers
a selection. Run with the system's Python (it needs PyGObject): drag_source.py [--text] URI.
Prints "ready" once the window is shown, then during a drag "accepted" or "refused" each time the
answer of the window under the drag turns (it takes the drop, or no longer does)."""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

as_text = sys.argv[1] == "--text"
uri = sys.argv[-1]
window = Gtk.Window(title="sousuo-drag-source")
window.set_default_size(200, 100)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [],
                    Gdk.DragAction.COPY | Gdk.DragAction.LINK)
if as_text:
    box.drag_source_add_text_targets()
    box.connect("drag-data-get", lambda widget, context, data, info, time: data.set_text(uri, -1))
else:
    box.drag_source_add_uri_targets()
    box.connect("drag-data-get", lambda widget, context, data, info, time: data.set_uris([uri]))


def report(context, action):
    print("accepted" if action else "refused", flush=True)


box.connect("drag-begin", lambda widget, context: context.connect("action-changed", report))
window.connect("destroy", Gtk.main_quit)
window.show_all()
print("ready", flush=True)
Gtk.main()
