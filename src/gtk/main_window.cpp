#include "gtk/main_window.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "app/parent_offset.h"
#include "core/charset.h"
#include "gtk/screen_css.h"
#include "search/query_encoding.h"
#include "search/search_command.h"

namespace sousuo::gtk {
namespace {

// The window's whole look in one style sheet, installed before the controls exist: rules of
// equal priority cascade by specificity only within one sheet, and a sheet added later would
// restyle every control.
// Entries of the default theme are at least 34 pixels tall; the query field must fit 27. The
// group box is a plain frame whose top edge lies above the window.
// The strip's colours are fixed as pairs, so a dark theme leaves every caption readable: the
// window's face under the handle's black caption, black text and caret on the query field's
// white. The query field's selection shows only while the field has the focus, and the focus
// shows in a colour of its own (the picture buttons draw theirs, keyboard_access.cpp).
constexpr const char* WindowCss = R"css(
#mainWindow { background-color: #f0f0f0; color: #000000; }
#queryEdit {
  min-height: 0; padding: 0 3px; margin: 0;
  border-width: 2px; border-style: inset; border-radius: 0;
  border-color: #808080 #ffffff #ffffff #808080;
  background: #ffffff; color: #000000; box-shadow: none;
  caret-color: #000000;
}
#queryEdit selection { background-color: #3584e4; color: #ffffff; }
#queryEdit:not(:focus) selection { background-color: transparent; color: #000000; }
#queryEdit:focus { box-shadow: inset 0 0 0 1px #1c71d8; }
#toolbarGroup > frame > border { border: 1px solid #a0a0a0; border-radius: 0; }
)css";

GdkRectangle primaryMonitorArea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 0, 0};
    if (monitor) gdk_monitor_get_geometry(monitor, &area);
    return area;
}

// Virtual-key codes of the keys the program tells apart; Enter on either keyboard part is 13.
int keyCodeOf(const GdkEventKey* event) {
    switch (event->keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return 13;
        case GDK_KEY_Escape:
            return 27;
        case GDK_KEY_Tab:
            return 9;
        case GDK_KEY_BackSpace:
            return 8;
        case GDK_KEY_F1:
            return 112;
        default:
            break;
    }
    const guint upper = gdk_keyval_to_upper(event->keyval);
    return upper < 0x80 ? static_cast<int>(upper) : 0;
}

// The desktop's text scale: its font resolution (Xft.dpi, or what the settings daemon gives, times
// GDK_DPI_SCALE) over the 96 DPI the layout was drawn for.
double textScaleOf(GdkScreen* screen) {
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return resolution > 0 ? resolution / 96.0 : 1.0;
}

int modifiersOf(guint state) {
    return ((state & GDK_SHIFT_MASK) ? 1 : 0) | ((state & GDK_CONTROL_MASK) ? 2 : 0) |
           ((state & GDK_MOD1_MASK) ? 4 : 0);
}

}  // namespace

MainWindow::MainWindow(EventSink sink, std::string utf8SearchUrlPrefix,
                       std::function<void()> warmUp)
    : sink_(std::move(sink)),
      searchUrlPrefix_(std::move(utf8SearchUrlPrefix)),
      warmUp_(std::move(warmUp)) {
    addScreenCss(WindowCss);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window_, "mainWindow");
    gtk_window_set_title(GTK_WINDOW(window_), ProgramVersion.data());
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);

    // GTK scales by whole device pixels itself; larger text grows the layout with it.
    deviceScale_ = std::max(1, gtk_widget_get_scale_factor(window_));
    scale_ = windowScaleOf(deviceScale_ * textScaleOf(gtk_widget_get_screen(window_)));
    places_ = scaledLayout(scale_ / deviceScale_);
    // The strip as the handlers write it, in device pixels, so that a reset finds it again.
    const Size strip = scaledSize(CollapsedSize, scale_);
    places_[0].width = width_ = toGtk(strip.width);
    places_[0].height = height_ = toGtk(strip.height);

    // A GtkLayout does not ask for the size of its children, so the window is exactly the size
    // the program writes even though the banner and the browser lie outside the strip.
    layout_ = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_size_request(layout_, width_, height_);
    gtk_container_add(GTK_CONTAINER(window_), layout_);
    widgets_[Control::mainWindow] = window_;

    const GdkRectangle screen = primaryMonitorArea();
    gtk_window_move(GTK_WINDOW(window_), screen.x + (screen.width - width_) / 2,
                    screen.y + (screen.height - height_) / 2);

    buildControls();
    connectEvents();
    gtk_widget_show_all(layout_);
}

MainWindow::~MainWindow() {
    if (changeSource_ != 0) g_source_remove(changeSource_);
    if (deadlineSource_ != 0) g_source_remove(deadlineSource_);
    if (window_) gtk_widget_destroy(window_);
}

void MainWindow::buildControls() {
    const auto put = [this](Control control, GtkWidget* widget) {
        const ControlLayout& entry = placeOf(control);
        const auto [parentLeft, parentTop] = parentOffset(control, [this](Control parent) {
            return std::pair{placeOf(parent).left, placeOf(parent).top};
        });
        gtk_widget_set_name(widget, controlName(control).data());
        gtk_widget_set_size_request(widget, entry.width, entry.height);
        gtk_layout_put(GTK_LAYOUT(layout_), widget, entry.left + parentLeft, entry.top + parentTop);
        atk_object_set_name(gtk_widget_get_accessible(widget), entry.accessibleName.data());
        widgets_[control] = widget;
    };

    // Children are drawn in the order they are added, so the bottom of the stack goes in first:
    // the browser, the group box, the group's children from the bottom up, the banner on top.
    const ControlLayout& browser = placeOf(Control::resultsBrowser);
    results_ = std::make_unique<ResultsView>(
        browser.width, browser.height,
        ResultsViewEvents{
            .statusText =
                [this](const std::string& uri) {
                    EventArgs args;
                    args.text = fromUtf8(uri);
                    sink_(Event::browserStatusText, args);
                },
            .newWindow =
                [this](const std::string& uri) {
                    EventArgs args;
                    args.text = fromUtf8(uri);
                    sink_(Event::browserNewWindow, args);
                },
            .navigationCommitted = [this] { sink_(Event::browserNavigateComplete, {}); },
            .queryOf =
                [this](const std::string& address) {
                    return queryOfSearchAddress(address, searchUrlPrefix_);
                },
        });
    put(Control::resultsBrowser, results_->widget());

    // The frame sits in a window of its own, so that it stacks with the other controls (which all
    // have windows) in the layout order: the banner covers its right end.
    group_ = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(group_), TRUE);
    gtk_container_add(GTK_CONTAINER(group_), gtk_frame_new(nullptr));
    put(Control::toolbarGroup, group_);

    queryEdit_ = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(queryEdit_), TRUE);
    put(Control::queryEdit, queryEdit_);
    fitQueryField();

    for (Control control : {Control::searchButton, Control::resetButton, Control::closeButton}) {
        const ControlLayout& entry = placeOf(control);
        auto box = std::make_unique<PictureBox>(entry.width, entry.height, scale_ / deviceScale_);
        put(control, box->widget());
        pictures_[control] = std::move(box);
    }

    for (const LabelStyle& style : LabelStyles) {
        const ControlLayout& entry = placeOf(style.control);
        auto label =
            std::make_unique<Label>(entry.width, entry.height, style, scale_ / deviceScale_);
        label->setCaption(std::string(style.caption));
        put(style.control, label->widget());
        labels_[style.control] = std::move(label);
    }
}

const ControlLayout& MainWindow::placeOf(Control control) const {
    for (const ControlLayout& entry : places_) {
        if (entry.control == control) return entry;
    }
    return places_[0];
}

void MainWindow::fitQueryField() {
    // The field asks for the height its font needs (the frame and the text, descenders included);
    // a taller font than the layout's box grows it within the strip.
    const ControlLayout& entry = placeOf(Control::queryEdit);
    const auto [parentLeft, parentTop] =
        std::pair{placeOf(entry.parent).left, placeOf(entry.parent).top};
    gtk_widget_set_size_request(queryEdit_, entry.width, -1);
    int needed = 0;
    gtk_widget_get_preferred_height(queryEdit_, &needed, nullptr);
    const Span span = fittedFieldSpan({parentTop + entry.top, entry.height}, needed, height_);
    gtk_widget_set_size_request(queryEdit_, entry.width, span.length);
    gtk_layout_move(GTK_LAYOUT(layout_), queryEdit_, parentLeft + entry.left, span.start);
}

int MainWindow::toGtk(int devicePixels) const {
    return static_cast<int>(std::lround(devicePixels / static_cast<double>(deviceScale_)));
}

void MainWindow::connectEvents() {
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);

    // A key is a sign of a coming search, whatever the input method makes of it.
    g_signal_connect(queryEdit_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey*, gpointer self) -> gboolean {
                         static_cast<MainWindow*>(self)->warmUpResults();
                         return FALSE;  // the key goes on to the query field
                     }),
                     this);
    // The field hands every key to the input method first: a key it takes while composing (an
    // Enter that commits the pinyin) is no key of the field's, and one it passes on may come back
    // as a second event. So the handler sees only the keys that reach the field: Enter as the
    // field's own activation, once per Enter and after the input method has committed what it
    // held; any other key, Enter with a modifier included, once the field has left it alone.
    g_signal_connect(queryEdit_, "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                         GdkModifierType state{};
                         gtk_get_current_event_state(&state);
                         EventArgs args;
                         args.keyCode = EnterKeyCode;
                         args.modifiers = modifiersOf(state);
                         static_cast<MainWindow*>(self)->sink_(Event::queryKeyDown, args);
                     }),
                     this);
    g_signal_connect_after(queryEdit_, "key-press-event",
                           G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) -> gboolean {
                               EventArgs args;
                               args.keyCode = keyCodeOf(key);
                               args.modifiers = modifiersOf(key->state);
                               static_cast<MainWindow*>(self)->sink_(Event::queryKeyDown, args);
                               return FALSE;
                           }),
                           this);
    // A click into the query field, the pointer coming back to the strip: a search is coming.
    g_signal_connect(queryEdit_, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer self) -> gboolean {
                         static_cast<MainWindow*>(self)->warmUpResults();
                         return FALSE;
                     }),
                     this);
    gtk_widget_add_events(window_, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(window_, "enter-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(window_, "leave-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(window_, "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         auto* mainWindow = static_cast<MainWindow*>(self);
                         mainWindow->knownPlace_.reset();
                         mainWindow->pointer_.shown(PointerReturn::Clock::now());
                         if (auto work = std::exchange(mainWindow->afterFirstMap_, nullptr)) work();
                         return FALSE;
                     }),
                     this);

    // A left press (not the release) on the labels and picture buttons runs their handler.
    presses_.reserve(AllControls.size());  // the signals keep pointers into it
    for (const Control control : AllControls) {
        const std::optional<Event> event = leftDownEventOf(control);
        if (!event) continue;
        PressBinding* binding = &presses_.emplace_back(PressBinding{this, *event});
        g_signal_connect(
            widgets_[control], "button-press-event",
            G_CALLBACK(+[](GtkWidget*, GdkEventButton* press, gpointer data) -> gboolean {
                auto* pressBinding = static_cast<PressBinding*>(data);
                if (press->type == GDK_BUTTON_PRESS && press->button == 1) {
                    pressBinding->window->sink_(pressBinding->event, {});
                }
                return FALSE;
            }),
            binding);
    }
}

gboolean MainWindow::onConfigure(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* mainWindow = static_cast<MainWindow*>(self);
    mainWindow->knownPlace_.reset();
    if (!mainWindow->change_.underWay() || !mainWindow->window_) return FALSE;
    // The window manager's answer: where the window stands now, at the size it was given.
    WindowRect stands = mainWindow->standing();
    stands.width = event->configure.width;
    stands.height = event->configure.height;
    mainWindow->ask(mainWindow->change_.answered(stands, WindowChange::Clock::now()));
    if (!mainWindow->change_.underWay()) mainWindow->endChange();
    return FALSE;
}

gboolean MainWindow::onCrossing(GtkWidget*, GdkEventCrossing* crossing, gpointer self) {
    // Only the pointer crossing the strip's edge counts: not moves between the strip's own
    // controls, nor crossings made up by a grab (a drag of the strip).
    if (crossing->detail == GDK_NOTIFY_INFERIOR || crossing->mode != GDK_CROSSING_NORMAL) {
        return FALSE;
    }
    auto* mainWindow = static_cast<MainWindow*>(self);
    const auto now = PointerReturn::Clock::now();
    if (crossing->type == GDK_LEAVE_NOTIFY) {
        mainWindow->pointer_.left(now);
    } else if (mainWindow->pointer_.entered(now)) {
        mainWindow->warmUpResults();
    }
    return FALSE;
}

void MainWindow::warmUpResults() {
    if (warmUpQueued_ || !alive() || results_->prepared()) return;
    warmUpQueued_ = true;
    // A search is coming: start the web engine now, once the event at hand has been handled, so
    // that the results of the search show without the engine's start-up. Starting the results
    // helper costs the window thread a fork; the engine starts in the helper. The program's own
    // warm-up then runs once, on a thread of its own.
    g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* mainWindow = static_cast<MainWindow*>(self);
            mainWindow->warmUpQueued_ = false;
            if (!mainWindow->alive()) return G_SOURCE_REMOVE;
            mainWindow->results_->prepare();
            // The banner first shows when the window grows for the results.
            if (Label* banner = mainWindow->label(Control::bannerLabel)) banner->openFont();
            if (mainWindow->warmUp_ && !mainWindow->programWarmedUp_) {
                mainWindow->programWarmedUp_ = true;
                try {
                    std::thread(mainWindow->warmUp_).detach();
                } catch (const std::system_error&) {
                    // No thread: whatever the warm-up readies is readied on first use instead.
                }
            }
            return G_SOURCE_REMOVE;
        },
        this);
}

gboolean MainWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // A close request from the system (Alt+F4) always goes on to destroy the window. The window
    // is reported as about to be destroyed now, while it is still on the screen where it stands:
    // GTK hides a window before it emits its destroy signal.
    auto* mainWindow = static_cast<MainWindow*>(self);
    if (!mainWindow->destroyReported_) {
        mainWindow->destroyReported_ = true;
        mainWindow->sink_(Event::willBeDestroyed, {});
    }
    return FALSE;
}

void MainWindow::onDestroy(GtkWidget*, gpointer self) {
    auto* mainWindow = static_cast<MainWindow*>(self);
    if (!mainWindow->destroyReported_) {
        mainWindow->destroyReported_ = true;
        mainWindow->sink_(Event::willBeDestroyed, {});
    }
    mainWindow->window_ = nullptr;
    mainWindow->widgets_.clear();
    if (gtk_main_level() > 0) gtk_main_quit();
}

void MainWindow::placeControl(Control control, int left, int top) {
    GtkWidget* widget = handleOf(control);
    if (!widget || control == Control::mainWindow) return;
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return placeInGtk(parent); });
    gtk_layout_move(GTK_LAYOUT(layout_), widget, toGtk(left) + parentLeft, toGtk(top) + parentTop);
}

void MainWindow::sizeControl(Control control, int width, int height) {
    if (GtkWidget* widget = handleOf(control); widget && control != Control::mainWindow) {
        gtk_widget_set_size_request(widget, toGtk(width), toGtk(height));
    }
}

std::pair<int, int> MainWindow::controlPlace(Control control) const {
    const auto [left, top] = placeInGtk(control);
    return {toDevice(left), toDevice(top)};
}

std::pair<int, int> MainWindow::placeInGtk(Control control) const {
    GtkWidget* widget = handleOf(control);
    if (!widget) return {0, 0};
    int x = 0;
    int y = 0;
    gtk_container_child_get(GTK_CONTAINER(layout_), widget, "x", &x, "y", &y, nullptr);
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return placeInGtk(parent); });
    return {x - parentLeft, y - parentTop};
}

void MainWindow::setWindowSize(int width, int height) {
    // X11 has no empty windows: a size of 0 is shown as 1.
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    gtk_widget_set_size_request(layout_, std::max(width, 1), std::max(height, 1));
    gtk_window_resize(GTK_WINDOW(window_), std::max(width, 1), std::max(height, 1));
    if (changed && width == places_[0].width && height == places_[0].height) {
        results_->stripCollapsed();
    }
    // The top-left corner stays.
    if (changed && gtk_widget_get_mapped(window_)) {
        const auto [left, top] = gtkPlace();
        wantPlace(left, top);
    }
}

void MainWindow::moveWindow(int deviceLeft, int deviceTop) {
    const int left = toGtk(deviceLeft);
    const int top = toGtk(deviceTop);
    knownPlace_.reset();
    if (gtk_widget_get_mapped(window_)) {
        wantPlace(left, top);
    } else {
        gtk_window_move(GTK_WINDOW(window_), left, top);
    }
}

void MainWindow::wantPlace(int left, int top) {
    wantedLeft_ = left;
    wantedTop_ = top;
    // The handler at hand may write more of the window's size and place: what it writes goes out
    // together once it is done, before GTK lays the window out anew.
    if (changeSource_ == 0) {
        changeSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, sendChange, this, nullptr);
    }
}

gboolean MainWindow::sendChange(gpointer self) {
    auto* mainWindow = static_cast<MainWindow*>(self);
    mainWindow->changeSource_ = 0;
    if (!mainWindow->window_) return G_SOURCE_REMOVE;
    const auto now = WindowChange::Clock::now();
    const WindowRect target{mainWindow->wantedLeft_, mainWindow->wantedTop_,
                            std::max(mainWindow->width_, 1), std::max(mainWindow->height_, 1)};
    mainWindow->ask(mainWindow->change_.start(target, mainWindow->standing(), now));
    if (mainWindow->deadlineSource_ != 0) g_source_remove(mainWindow->deadlineSource_);
    mainWindow->deadlineSource_ = 0;
    if (!mainWindow->change_.underWay()) return G_SOURCE_REMOVE;
    // No answer may come at all: the check ends at its deadline, and the window's place is then
    // asked of the X server again.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(mainWindow->change_.deadline() - now);
    mainWindow->deadlineSource_ = g_timeout_add(
        static_cast<guint>(wait.count()),
        +[](gpointer data) -> gboolean {
            auto* window = static_cast<MainWindow*>(data);
            window->deadlineSource_ = 0;
            window->endChange();
            return G_SOURCE_REMOVE;
        },
        mainWindow);
    return G_SOURCE_REMOVE;
}

void MainWindow::ask(WindowAsk ask) {
    GdkWindow* native = gtk_widget_get_window(window_);
    if (ask == WindowAsk::none || !native) return;
    const WindowRect& target = change_.target();
    if (ask != WindowAsk::move) {
        // The window is not resizable by the user: its smallest and largest size are the size it
        // is given. They go to the window manager before the size itself, or it would hold the
        // window to the old size (GTK sends the same hints again when it lays the window out).
        GdkGeometry hints{};
        hints.min_width = hints.max_width = target.width;
        hints.min_height = hints.max_height = target.height;
        gdk_window_set_geometry_hints(
            native, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }
    // Straight on the native window: one configure request that carries what is asked.
    switch (ask) {
        case WindowAsk::moveAndResize:
            gdk_window_move_resize(native, target.left, target.top, target.width, target.height);
            break;
        case WindowAsk::move:
            gdk_window_move(native, target.left, target.top);
            break;
        case WindowAsk::resize:
            gdk_window_resize(native, target.width, target.height);
            break;
        case WindowAsk::none:
            break;
    }
}

void MainWindow::endChange() {
    change_.end();
    knownPlace_.reset();
    if (deadlineSource_ != 0) g_source_remove(deadlineSource_);
    deadlineSource_ = 0;
}

WindowRect MainWindow::standing() const {
    // The place as last asked of the X server holds until the window is configured again.
    if (!knownPlace_) {
        int left = 0;
        int top = 0;
        gtk_window_get_position(GTK_WINDOW(window_), &left, &top);
        knownPlace_ = {left, top};
    }
    WindowRect stands{knownPlace_->first, knownPlace_->second, 0, 0};
    if (GdkWindow* native = gtk_widget_get_window(window_)) {
        stands.width = gdk_window_get_width(native);
        stands.height = gdk_window_get_height(native);
    }
    return stands;
}

std::pair<int, int> MainWindow::windowPlace() const {
    const auto [left, top] = gtkPlace();
    return {toDevice(left), toDevice(top)};
}

std::pair<int, int> MainWindow::gtkPlace() const {
    if (changeSource_ != 0 || change_.underWay()) return {wantedLeft_, wantedTop_};
    // GTK asks the X server where a mapped window stands, several round trips that wait behind
    // whatever the server is drawing; its answer holds until the window is configured again.
    if (!knownPlace_) {
        int left = 0;
        int top = 0;
        gtk_window_get_position(GTK_WINDOW(window_), &left, &top);
        knownPlace_ = {left, top};
    }
    return *knownPlace_;
}

void MainWindow::beginMoveDrag(int button, int rootX, int rootY, std::uint32_t time) {
    // The user moves the window now: no earlier place is held against the move.
    endChange();
    gtk_window_begin_move_drag(GTK_WINDOW(window_), button, rootX, rootY, time);
}

void MainWindow::show() {
    // Shown the normal way, the window is also activated. GTK would mark a window shown before any
    // user input with user time 0, which tells the window manager not to focus it; the start of
    // the program is the user's act, so the window carries the server's present time.
    gtk_widget_realize(window_);
    if (GdkWindow* native = gtk_widget_get_window(window_); native && GDK_IS_X11_WINDOW(native)) {
        gdk_x11_window_set_user_time(native, gdk_x11_get_server_time(native));
    }
    gtk_widget_show(window_);
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(queryEdit_);
}

void MainWindow::afterFirstMap(std::function<void()> work) {
    if (window_ && gtk_widget_get_mapped(window_)) {
        work();
    } else {
        afterFirstMap_ = std::move(work);
    }
}

void MainWindow::destroy() {
    if (window_) gtk_widget_destroy(window_);
}

}  // namespace sousuo::gtk
