#include "gtk/main_window.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/parent_offset.h"
#include "core/charset.h"
#include "gtk/key_codes.h"
#include "gtk/screen_css.h"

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

// The desktop's text scale: its font resolution (Xft.dpi, or what the settings daemon gives, times
// GDK_DPI_SCALE) over the 96 DPI the layout was drawn for.
double textScaleOf(GdkScreen* screen) {
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return resolution > 0 ? resolution / 96.0 : 1.0;
}

}  // namespace

MainWindow::MainWindow(EventSink sink, const std::string& utf8SearchUrlPrefix)
    : sink_(std::move(sink)) {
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
    places_[0].width = toGtk(strip.width);
    places_[0].height = toGtk(strip.height);
    const int width = places_[0].width;
    const int height = places_[0].height;

    // A GtkLayout does not ask for the size of its children, so the window is exactly the size
    // the program writes even though the banner and the browser lie outside the strip.
    layout_ = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_size_request(layout_, width, height);
    gtk_container_add(GTK_CONTAINER(window_), layout_);
    widgets_[Control::mainWindow] = window_;

    const GdkRectangle screen = primaryMonitorArea();
    const Rect place =
        centredIn({screen.x, screen.y, screen.width, screen.height}, Size{width, height});
    gtk_window_move(GTK_WINDOW(window_), place.left, place.top);
    placer_ = std::make_unique<WindowPlacer>(GTK_WINDOW(window_), width, height);

    buildControls(utf8SearchUrlPrefix);
    connectEvents();
    gtk_widget_show_all(layout_);
}

MainWindow::~MainWindow() {
    if (window_) gtk_widget_destroy(window_);
}

void MainWindow::buildControls(const std::string& utf8SearchUrlPrefix) {
    const auto put = [this](Control control, GtkWidget* widget) {
        const ControlLayout& entry = placeOf(control);
        const auto [parentLeft, parentTop] = parentOffset(control, [this](Control parent) {
            return Point{placeOf(parent).left, placeOf(parent).top};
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
        browser.width, browser.height, utf8SearchUrlPrefix,
        ResultsViewEvents{
            .statusText =
                [this](const std::string& uri) {
                    EventArgs args;
                    args.text = fromUtf8(uri);
                    sink_(Event::browserStatusText, args);
                },
            .newWindow =
                [this](const std::string& uri, bool byUser) {
                    EventArgs args;
                    args.text = fromUtf8(uri);
                    args.byUser = byUser;
                    sink_(Event::browserNewWindow, args);
                },
            .navigationCommitted = [this] { sink_(Event::browserNavigateComplete, {}); },
            .released = giveBackMemory,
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
    caret_ = std::make_unique<CaretFollower>(GTK_WINDOW(window_), GTK_ENTRY(queryEdit_));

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
        Point{placeOf(entry.parent).left, placeOf(entry.parent).top};
    gtk_widget_set_size_request(queryEdit_, entry.width, -1);
    int needed = 0;
    gtk_widget_get_preferred_height(queryEdit_, &needed, nullptr);
    const Span span =
        fittedFieldSpan({parentTop + entry.top, entry.height}, needed, places_[0].height);
    gtk_widget_set_size_request(queryEdit_, entry.width, span.length);
    gtk_layout_move(GTK_LAYOUT(layout_), queryEdit_, parentLeft + entry.left, span.start);
}

int MainWindow::toGtk(int devicePixels) const {
    return static_cast<int>(std::lround(devicePixels / static_cast<double>(deviceScale_)));
}

void MainWindow::connectEvents() {
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
    // A key is a sign of a coming search, whatever the input method makes of it.
    g_signal_connect(queryEdit_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey*, gpointer self) -> gboolean {
                         static_cast<MainWindow*>(self)->sink_(Event::searchComing, {});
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
                               args.keyCode = keyCodeOf(key->keyval);
                               args.modifiers = modifiersOf(key->state);
                               static_cast<MainWindow*>(self)->sink_(Event::queryKeyDown, args);
                               return FALSE;
                           }),
                           this);
    // A click into the query field, the pointer coming back to the strip: a search is coming.
    g_signal_connect(queryEdit_, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer self) -> gboolean {
                         static_cast<MainWindow*>(self)->sink_(Event::searchComing, {});
                         return FALSE;
                     }),
                     this);
    gtk_widget_add_events(window_, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(window_, "enter-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(window_, "leave-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(window_, "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         auto* mainWindow = static_cast<MainWindow*>(self);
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
        mainWindow->sink_(Event::searchComing, {});
    }
    return FALSE;
}

void MainWindow::warmUpResults() {
    if (warmUpQueued_ || !alive() || results_->prepared()) return;
    warmUpQueued_ = true;
    // Started once the event at hand has been handled: starting the results helper costs the
    // window thread a fork; the engine starts in the helper.
    g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* mainWindow = static_cast<MainWindow*>(self);
            mainWindow->warmUpQueued_ = false;
            if (!mainWindow->alive()) return G_SOURCE_REMOVE;
            mainWindow->results_->prepare();
            if (Label* banner = mainWindow->label(Control::bannerLabel)) banner->openFont();
            return G_SOURCE_REMOVE;
        },
        this);
}

gboolean MainWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // A close request from the system (Alt+F4) always goes on to destroy the window. The window
    // is reported as about to be destroyed now, while it is still on the screen where it stands:
    // GTK hides a window before it emits its destroy signal.
    static_cast<MainWindow*>(self)->reportDestroy();
    return FALSE;
}

void MainWindow::onDestroy(GtkWidget*, gpointer self) {
    auto* mainWindow = static_cast<MainWindow*>(self);
    mainWindow->reportDestroy();
    mainWindow->window_ = nullptr;
    mainWindow->widgets_.clear();
    if (gtk_main_level() > 0) gtk_main_quit();
}

void MainWindow::reportDestroy() {
    if (destroyReported_) return;
    destroyReported_ = true;
    sink_(Event::willBeDestroyed, {});
}

void MainWindow::placeControl(Control control, int left, int top) {
    GtkWidget* widget = widgetOf(control);
    if (!widget || control == Control::mainWindow) return;
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return placeInGtk(parent); });
    gtk_layout_move(GTK_LAYOUT(layout_), widget, toGtk(left) + parentLeft, toGtk(top) + parentTop);
}

void MainWindow::sizeControl(Control control, int width, int height) {
    if (GtkWidget* widget = widgetOf(control); widget && control != Control::mainWindow) {
        gtk_widget_set_size_request(widget, toGtk(width), toGtk(height));
    }
}

Point MainWindow::controlPlace(Control control) const {
    const auto [left, top] = placeInGtk(control);
    return {toDevice(left), toDevice(top)};
}

Point MainWindow::placeInGtk(Control control) const {
    GtkWidget* widget = widgetOf(control);
    if (!widget) return {};
    int x = 0;
    int y = 0;
    gtk_container_child_get(GTK_CONTAINER(layout_), widget, "x", &x, "y", &y, nullptr);
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return placeInGtk(parent); });
    return {x - parentLeft, y - parentTop};
}

void MainWindow::setWindowSize(int width, int height) {
    gtk_widget_set_size_request(layout_, std::max(width, 1), std::max(height, 1));
    placer_->resize(width, height);
}

void MainWindow::stripStateChanged(bool expanded, std::span<const Control> tabOrder) {
    GList* widgets = nullptr;
    for (const Control control : tabOrder) {
        if (GtkWidget* widget = widgetOf(control)) widgets = g_list_append(widgets, widget);
    }
    const std::unique_ptr<GList, FreedBy<g_list_free>> chain(widgets);
    // The only way GTK 3 offers to fix a container's Tab order.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(layout_), chain.get());
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!expanded) results_->stripCollapsed();
}

Point MainWindow::windowPlace() const {
    const auto [left, top] = placer_->place();
    return {toDevice(left), toDevice(top)};
}

Size MainWindow::windowSize() const {
    const auto [width, height] = placer_->size();
    return {toDevice(width), toDevice(height)};
}

Size MainWindow::controlSize(Control control) const {
    Size size;
    gtk_widget_get_size_request(widgetOf(control), &size.width, &size.height);
    return {toDevice(size.width), toDevice(size.height)};
}

bool MainWindow::visible(Control control) const {
    return gtk_widget_get_visible(widgetOf(control));
}
void MainWindow::setVisible(Control control, bool visible) {
    gtk_widget_set_visible(widgetOf(control), visible);
}
bool MainWindow::enabled(Control control) const {
    return gtk_widget_get_sensitive(widgetOf(control));
}
void MainWindow::setEnabled(Control control, bool enabled) {
    gtk_widget_set_sensitive(widgetOf(control), enabled);
}

void MainWindow::setWindowTitle(const Text& title) {
    gtk_window_set_title(window(), toUtf8(title).c_str());
}
Text MainWindow::labelCaption(Control label) const {
    return fromUtf8(labels_.find(label)->caption());
}
void MainWindow::setLabelCaption(Control label, const Text& caption) {
    labels_.find(label)->setCaption(toUtf8(caption));
}
Text MainWindow::editText() const { return fromUtf8(gtk_entry_get_text(queryEdit())); }
void MainWindow::setEditText(const Text& text) {
    gtk_entry_set_text(queryEdit(), toUtf8(text).c_str());
    // The caret after the text, where typing goes on.
    gtk_editable_set_position(GTK_EDITABLE(queryEdit_), -1);
}

void MainWindow::showPicture(Control pictureBox, Picture picture) {
    pictures_.find(pictureBox)->setPicture(std::move(picture));
}
int MainWindow::displayMode(Control pictureBox) const {
    return pictures_.find(pictureBox)->displayMode();
}
void MainWindow::setDisplayMode(Control pictureBox, int mode) {
    pictures_.find(pictureBox)->setDisplayMode(mode);
}

std::intptr_t MainWindow::beginCaptionDrag(std::intptr_t /*second*/) {
    // Let the window manager move the window with the pointer until the button is released,
    // from where the press happened (or where the pointer is, without an event at hand).
    const std::unique_ptr<GdkEvent, FreedBy<gdk_event_free>> current(gtk_get_current_event());
    GdkEvent* event = current.get();
    double rootX = 0;
    double rootY = 0;
    guint button = 1;
    if (!event || !gdk_event_get_root_coords(event, &rootX, &rootY)) {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        int x = 0;
        int y = 0;
        gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
        rootX = x;
        rootY = y;
    }
    if (event) gdk_event_get_button(event, &button);
    // The user moves the window now: no earlier place is held against the move.
    placer_->dragBegins();
    gtk_window_begin_move_drag(window(), static_cast<int>(button ? button : 1),
                               static_cast<int>(rootX), static_cast<int>(rootY),
                               gtk_get_current_event_time());
    return 0;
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

void MainWindow::close() {
    if (!window_) return;
    onDelete(window_, nullptr, this);
    destroy();
}

}  // namespace sousuo::gtk
