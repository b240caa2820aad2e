#pragma once
// MainWindow and its eight controls, built from the window layout, with their events mapped to the
// program's events. Window thread only.

#include <gtk/gtk.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/control_table.h"
#include "app/events.h"
#include "app/native_window.h"
#include "core/desktop.h"
#include "core/window_layout.h"
#include "core/window_scale.h"
#include "gtk/label.h"
#include "gtk/picture_box.h"
#include "gtk/results_view.h"
#include "placement/window_change.h"
#include "view/pointer_return.h"

namespace sousuo::gtk {

class MainWindow {
public:
    /// Creates the window hidden at 455 x 33, centred on the primary monitor, with its controls.
    /// The search address prefix (UTF-8) tells the results' own pages which query a navigation
    /// was for. warmUp runs on a thread of its own the first time the web engine has been started
    /// (the program readies its downloads for the coming search).
    MainWindow(EventSink sink, std::string utf8SearchUrlPrefix, std::function<void()> warmUp = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// False once the native window has been destroyed.
    bool alive() const { return window_ != nullptr; }
    GtkWindow* window() const { return GTK_WINDOW(window_); }

    /// The native widget of a control (the window itself for mainWindow); null once destroyed.
    GtkWidget* handleOf(Control control) const { return widgets_.find(control); }
    /// The control whose native widget is this one, if any.
    std::optional<Control> controlOf(GtkWidget* widget) const { return widgets_.controlOf(widget); }

    PictureBox* pictureBox(Control control) const { return pictures_.find(control); }
    Label* label(Control control) const { return labels_.find(control); }
    GtkEntry* queryEdit() const { return GTK_ENTRY(queryEdit_); }
    ResultsView& results() const { return *results_; }

    // The places and sizes below are in the screen's device pixels, the desktop's own numbers:
    // GTK's pixels times its integer scale.

    /// How many device pixels a pixel of the 96-DPI layout takes: GTK's integer scale times the
    /// text scale (the desktop's font resolution over 96), at least 1.
    double scale() const { return scale_; }
    /// GTK's integer scale: device pixels per GTK pixel.
    int deviceScale() const { return deviceScale_; }
    int toDevice(int gtkPixels) const { return gtkPixels * deviceScale_; }
    int toGtk(int devicePixels) const;

    /// Moves or sizes a child control within the window (parent-relative coordinates).
    void placeControl(Control control, int left, int top);
    void sizeControl(Control control, int width, int height);
    /// A child control's place relative to its parent, as laid out now.
    std::pair<int, int> controlPlace(Control control) const;

    /// Sets the window's width or height exactly; the other dimension and the top-left corner stay.
    void setWindowWidth(int width) { setWindowSize(toGtk(width), height_); }
    void setWindowHeight(int height) { setWindowSize(width_, toGtk(height)); }
    /// The size the window was last given (there is no way for the user to resize it).
    std::pair<int, int> windowSize() const { return {toDevice(width_), toDevice(height_)}; }
    /// The strip's height in GTK's pixels: a taller window is expanded.
    int stripHeight() const { return places_[0].height; }
    /// Moves the window's top-left corner; the size stays.
    void moveWindow(int left, int top);
    /// The window's top-left corner: where the program last put it until the window manager has
    /// carried that out (moves and size changes are carried out later), otherwise where it stands.
    std::pair<int, int> windowPlace() const;
    /// Lets the window manager move the window with the pointer until the button is released.
    void beginMoveDrag(int button, int rootX, int rootY, std::uint32_t time);

    /// Shows the window and puts the keyboard focus into queryEdit.
    void show();
    /// Runs work once the window is first on the screen (at once if it already is), so that
    /// what the strip does at start-up beyond showing itself does not hold its first map up.
    void afterFirstMap(std::function<void()> work);
    /// Destroys the window; its destroy event is still reported to the sink.
    void destroy();

    /// Warms the engine for a coming search: starts the web engine on the window thread's next
    /// idle turn, so the caller never waits for it. Called on every sign of a coming search (a key
    /// in the query field, a click into it, the pointer coming back to the strip, the strip
    /// summoned by a later start); does nothing while the engine runs or is about to start.
    void warmUpResults();

private:
    void setWindowSize(int width, int height);
    std::pair<int, int> placeInGtk(Control control) const;
    std::pair<int, int> gtkPlace() const;
    void fitQueryField();
    void wantPlace(int left, int top);
    static gboolean sendChange(gpointer self);
    void ask(WindowAsk ask);
    void endChange();
    WindowRect standing() const;
    void buildControls();
    const ControlLayout& placeOf(Control control) const;
    void connectEvents();
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void onDestroy(GtkWidget* widget, gpointer self);
    static gboolean onConfigure(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean onCrossing(GtkWidget* widget, GdkEventCrossing* crossing, gpointer self);

    struct PressBinding {
        MainWindow* window;
        Event event;
    };

    EventSink sink_;
    std::string searchUrlPrefix_;  // UTF-8
    std::function<void()> warmUp_;
    std::vector<PressBinding> presses_;  // what each control's press signal reports
    GtkWidget* window_ = nullptr;
    GtkWidget* layout_ = nullptr;
    GtkWidget* group_ = nullptr;
    GtkWidget* queryEdit_ = nullptr;
    ControlTable<std::unique_ptr<PictureBox>> pictures_;
    ControlTable<std::unique_ptr<Label>> labels_;
    std::unique_ptr<ResultsView> results_;
    ControlTable<GtkWidget*> widgets_;
    int deviceScale_ = 1;
    double scale_ = SmallestScale;
    // The layout at the window's scale, in GTK's pixels.
    std::array<ControlLayout, WindowLayout.size()> places_ = WindowLayout;
    // The window's size and the strip's, in GTK's pixels.
    int width_ = CollapsedSize.width;
    int height_ = CollapsedSize.height;
    // A mapped window's changes of size and place: the writes of one turn go out together as one
    // target when the turn is over (changeQueued_); change_ then checks the window manager's
    // answers against it until they match or its deadline passes (deadlineSource_).
    int wantedLeft_ = 0;
    int wantedTop_ = 0;
    guint changeSource_ = 0;
    guint deadlineSource_ = 0;
    WindowChange change_;
    // Where the window stood when last asked, until it is next moved, mapped or configured.
    mutable std::optional<std::pair<int, int>> knownPlace_;
    bool warmUpQueued_ = false;     // the engine starts on the next idle turn
    bool programWarmedUp_ = false;  // warmUp_ has been started
    PointerReturn pointer_;
    bool destroyReported_ = false;         // the will-be-destroyed event comes at most once
    std::function<void()> afterFirstMap_;  // runs at the window's first map
};

/// The window model's narrow window onto the window that `window` holds (none before it has been
/// created): each call translates to GTK, and the program's Text to UTF-8 and back.
std::unique_ptr<NativeWindow> makeNativeWindow(const std::unique_ptr<MainWindow>& window);

/// The handlers' desktop services (the results browser, tips, message boxes, links, monitors) on
/// that window. endProgram hands the end to `finish` on the window thread.
std::unique_ptr<Desktop> makeDesktop(const std::unique_ptr<MainWindow>& window,
                                     std::function<void(int)> finish);

}  // namespace sousuo::gtk
