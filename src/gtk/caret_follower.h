#pragma once
// Keeps the input method told where a text field's caret stands on the screen when the field's
// window moves or changes size. A GtkEntry tells its input method the caret's place relative to
// the window only, and only when that changes; an input method that turns it into screen
// coordinates once (fcitx5's GTK module) would show the candidates of the next composition where
// the caret stood before the move. Window thread only.

#include <gtk/gtk.h>

#include <optional>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {

class CaretFollower {
public:
    /// Follows `window`'s moves and size changes for `field`, an entry inside it.
    CaretFollower(GtkWindow* window, GtkEntry* field);
    ~CaretFollower();
    CaretFollower(const CaretFollower&) = delete;
    CaretFollower& operator=(const CaretFollower&) = delete;

private:
    struct Frame {
        int left;
        int top;
        int width;
        int height;
        bool operator==(const Frame&) const = default;
    };

    void windowConfigured(Frame frame);
    void queueTell();
    static gboolean tell(gpointer self);
    static gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
    static void onPreeditChanged(GtkEntry* field, gchar* preedit, gpointer self);

    GtkWindow* window_;           // null once destroyed
    GtkEntry* field_;             // destroyed with the window
    std::optional<Frame> frame_;  // where the window stood and its size, as last configured
    bool stale_ = false;          // the window changed since the input method last heard
    bool composing_ = false;      // the input method shows a composition in the field
    SourceId tellSource_;
};

}  // namespace sousuo::gtk
