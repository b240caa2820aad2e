#pragma once
// The strip's size and place as the window manager carries them out. The program's writes of one
// turn go out together as one target once the turn is over; WindowChange (placement/) then checks
// the manager's answers (configure events) against it until they match or its deadline passes.
// Until then the place read is the place asked for. Window thread only.

#include <gtk/gtk.h>

#include <optional>

#include "core/controls.h"
#include "gtk/gobject_ptr.h"
#include "placement/window_change.h"

namespace sousuo::gtk {

class WindowPlacer {
public:
    /// Places `window`, which stands at its initial place at this size (the strip's).
    WindowPlacer(GtkWindow* window, int width, int height);
    ~WindowPlacer();
    WindowPlacer(const WindowPlacer&) = delete;
    WindowPlacer& operator=(const WindowPlacer&) = delete;

    /// Gives the window this size exactly; the top-left corner stays.
    void resize(int width, int height);
    /// The size the window was last given (there is no way for the user to resize it).
    Size size() const { return {width_, height_}; }
    /// Moves the window's top-left corner; the size stays.
    void move(int left, int top);
    /// The window's top-left corner: where the program last put it until the window manager has
    /// carried that out, otherwise where it stands.
    Point place() const;
    /// The user moves the window now: no earlier place is held against the move.
    void dragBegins() { endChange(); }

private:
    void want(int left, int top);
    static gboolean sendChange(gpointer self);
    void ask(WindowAsk ask);
    void endChange();
    Rect standing() const;
    /// Where the window stands, asked of the X server once until it is next moved or configured.
    Point knownPlaceNow() const;
    static gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);

    GtkWindow* window_;  // null once destroyed
    int width_;
    int height_;
    int wantedLeft_ = 0;
    int wantedTop_ = 0;
    SourceId changeSource_;    // the writes of this turn go out together when it is over
    SourceId deadlineSource_;  // the check of the answers ends here at the latest
    WindowChange change_;
    // Where the window stood when last asked, until it is next moved, mapped or configured.
    mutable std::optional<Point> knownPlace_;
};

}  // namespace sousuo::gtk
