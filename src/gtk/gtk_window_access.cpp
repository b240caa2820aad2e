/*
 * Serves the program's reads and writes of control properties on the GTK window. Each call runs on
 * the main thread and first checks that the window and the control exist. It then hands the work
 * to the first table row that matches the control's kind and the property index. Geometry goes to
 * the window or the widget, visibility and the disabled state to GTK's widget flags, and captions
 * and text to the window, the labels and the query field. Properties GTK has no place for are kept
 * in a map keyed by control and index.
 */
#include "gtk/gtk_window_access.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "app/end_sequence.h"
#include "core/charset.h"
#include "gtk/main_thread.h"

namespace sousuo::gtk {
namespace {

// What one property read or write acts on.
struct Target {
    MainWindow& window;
    Control control;
    int index;
    // Properties that the toolkit does not hold for us.
    std::map<std::pair<Control, int>, PropertyValue>& stored;

    GtkWidget* widget() const { return window.widgetOf(control); }
    // Returns the value last stored for this control and index, or fallback when none was stored,
    // so a read before any write gets the property's default.
    PropertyValue storedOr(PropertyValue fallback) const {
        const auto found = stored.find({control, index});
        return found == stored.end() ? fallback : found->second;
    }
    // Overwrites any earlier value for the same control and index; the map belongs to the caller,
    // so stored values outlive each Target.
    void store(PropertyValue value) const { stored[{control, index}] = std::move(value); }
};

// Left, top, width, height in property order.
using Geometry = std::array<int, 4>;

// The window's place or its size, whichever holds the property: the place may cost round trips
// to the X server, the size costs none, and a search reads both often.
Geometry windowGeometry(const Target& t) {
    // Only the pair the index belongs to is filled and the other two entries stay 0; each writer
    // below touches only entries of that same pair.
    Geometry geometry{};
    if (t.index == prop::left || t.index == prop::top) {
        std::tie(geometry[prop::left], geometry[prop::top]) = t.window.windowPlace();
    } else {
        std::tie(geometry[prop::width], geometry[prop::height]) = t.window.windowSize();
    }
    return geometry;
}

Geometry controlGeometry(const Target& t) {
    Geometry geometry{};
    std::tie(geometry[prop::left], geometry[prop::top]) = t.window.controlPlace(t.control);
    gtk_widget_get_size_request(t.widget(), &geometry[prop::width], &geometry[prop::height]);
    return geometry;
}

PropertyValue readWindowGeometry(const Target& t) {
    return std::int32_t{windowGeometry(t)[t.index]};
}
PropertyValue readControlGeometry(const Target& t) {
    return std::int32_t{controlGeometry(t)[t.index]};
}

void writeWindowPlace(const Target& t, const PropertyValue& value) {
    Geometry geometry = windowGeometry(t);
    // The other coordinate is kept as read: with the window at (100, 40), writing left 300 moves
    // it to (300, 40).
    geometry[t.index] = clampPosition(intValue(value));
    t.window.moveWindow(geometry[prop::left], geometry[prop::top]);
}
void writeWindowSize(const Target& t, const PropertyValue& value) {
    // Only the written side is passed on, each through its own setter, so writing width leaves the
    // height as it is.
    const std::int32_t size = clampSize(intValue(value));
    if (t.index == prop::width) {
        t.window.setWindowWidth(size);
    } else {
        t.window.setWindowHeight(size);
    }
}
void writeControlPlace(const Target& t, const PropertyValue& value) {
    Geometry geometry = controlGeometry(t);
    // The current place is read first so the unchanged coordinate is written back unchanged.
    geometry[t.index] = clampPosition(intValue(value));
    t.window.placeControl(t.control, geometry[prop::left], geometry[prop::top]);
}
void writeControlSize(const Target& t, const PropertyValue& value) {
    Geometry geometry = controlGeometry(t);
    // Likewise the unwritten side keeps the size the widget asked for before.
    geometry[t.index] = clampSize(intValue(value));
    t.window.sizeControl(t.control, geometry[prop::width], geometry[prop::height]);
}

PropertyValue readVisible(const Target& t) {
    // Reads as 1 or 0.
    return std::int32_t{gtk_widget_get_visible(t.widget())};
}
void writeVisible(const Target& t, const PropertyValue& value) {
    // Any non-zero number shows the control; 0 hides it.
    gtk_widget_set_visible(t.widget(), intValue(value) != 0);
}
PropertyValue readDisabled(const Target& t) {
    // Disabled is the inverse of GTK's sensitive flag: an insensitive widget reads 1.
    return std::int32_t{!gtk_widget_get_sensitive(t.widget())};
}
void writeDisabled(const Target& t, const PropertyValue& value) {
    gtk_widget_set_sensitive(t.widget(), intValue(value) == 0);
}

// Until a caption is written, the window reads as ProgramVersion, the title MainWindow gives it
// when built.
PropertyValue readWindowCaption(const Target& t) { return t.storedOr(Text(ProgramVersion)); }
void writeWindowCaption(const Target& t, const PropertyValue& value) {
    // The caption is kept as written, so a read returns the program's own Text without a UTF-8
    // round trip.
    t.store(textValue(value));
    gtk_window_set_title(t.window.window(), toUtf8(textValue(value)).c_str());
}

PropertyValue readLabelCaption(const Target& t) {
    return fromUtf8(t.window.textBox(t.control)->caption());
}
void writeLabelCaption(const Target& t, const PropertyValue& value) {
    t.window.textBox(t.control)->setCaption(toUtf8(textValue(value)));
}

PropertyValue readEditText(const Target& t) {
    return fromUtf8(gtk_entry_get_text(t.window.queryEdit()));
}
void writeEditText(const Target& t, const PropertyValue& value) {
    gtk_entry_set_text(t.window.queryEdit(), toUtf8(textValue(value)).c_str());
}

void writePicture(const Target& t, const PropertyValue& value) {
    Bytes bytes = bytesValue(value);
    t.window.pictureBox(t.control)->setPicture(bytes);
    // The picture row reads with readStoredBytes, so the bytes are kept for reads; store moves
    // them, so it must come after setPicture has used them.
    t.store(std::move(bytes));
}
PropertyValue readDisplayMode(const Target& t) {
    return std::int32_t{t.window.pictureBox(t.control)->displayMode()};
}
void writeDisplayMode(const Target& t, const PropertyValue& value) {
    t.window.pictureBox(t.control)->setDisplayMode(intValue(value));
}
void writeBorder(const Target& t, const PropertyValue& value) {
    // Only 0 to 5 are kept: writing 9 stores 5, writing -2 stores 0.
    t.store(std::int32_t{std::clamp(intValue(value), 0, 5)});
}

// Properties only the program gives a meaning to: kept as written.
PropertyValue readStoredNumber(const Target& t) { return t.storedOr(std::int32_t{0}); }
PropertyValue readStoredText(const Target& t) { return t.storedOr(Text()); }
PropertyValue readStoredBytes(const Target& t) { return t.storedOr(Bytes()); }
// A picture box never given a colour reads as ButtonFaceColour.
PropertyValue readBackColour(const Target& t) { return t.storedOr(std::int32_t(ButtonFaceColour)); }
void writeStored(const Target& t, const PropertyValue& value) { t.store(value); }

// One table entry: a null kind matches every control, and read and write are plain function
// pointers so the table can be constexpr.
struct PropertyRow {
    std::optional<ControlKind> kind;  // none: every kind
    int index;
    PropertyValue (*read)(const Target&);
    void (*write)(const Target&, const PropertyValue&);
};

// The first row that matches the control's kind and the index serves it; a property no row names
// is a number the program keeps.
constexpr PropertyRow PropertyRows[] = {
    {ControlKind::window, prop::left, readWindowGeometry, writeWindowPlace},
    {ControlKind::window, prop::top, readWindowGeometry, writeWindowPlace},
    {ControlKind::window, prop::width, readWindowGeometry, writeWindowSize},
    {ControlKind::window, prop::height, readWindowGeometry, writeWindowSize},
    {std::nullopt, prop::left, readControlGeometry, writeControlPlace},
    {std::nullopt, prop::top, readControlGeometry, writeControlPlace},
    {std::nullopt, prop::width, readControlGeometry, writeControlSize},
    {std::nullopt, prop::height, readControlGeometry, writeControlSize},
    {std::nullopt, prop::visible, readVisible, writeVisible},
    {std::nullopt, prop::disabled, readDisabled, writeDisabled},
    {std::nullopt, prop::tag, readStoredText, writeStored},
    {std::nullopt, prop::mousePointer, readStoredBytes, writeStored},
    {ControlKind::window, prop::caption, readWindowCaption, writeWindowCaption},
    {ControlKind::label, prop::caption, readLabelCaption, writeLabelCaption},
    {ControlKind::editBox, prop::text, readEditText, writeEditText},
    {ControlKind::pictureBox, prop::border, readStoredNumber, writeBorder},
    {ControlKind::pictureBox, prop::backColour, readBackColour, writeStored},
    {ControlKind::pictureBox, prop::picture, readStoredBytes, writePicture},
    {ControlKind::pictureBox, prop::displayMode, readDisplayMode, writeDisplayMode},
};

// Serves every index no row names: it reads 0 until written, and a write keeps whatever value it
// is given.
constexpr PropertyRow StoredNumber{std::nullopt, -1, readStoredNumber, writeStored};

const PropertyRow& rowFor(Control control, int index) {
    const ControlKind kind = layoutOf(control).kind;
    // Kind-specific rows come before the kind-free rows with the same index, so a window's left
    // reaches the window geometry functions and any other control's left reaches the widget's.
    for (const PropertyRow& row : PropertyRows) {
        if (row.index == index && (!row.kind || *row.kind == kind)) return row;
    }
    return StoredNumber;
}

}  // namespace

// True when the window is alive and the control has a widget. Otherwise, off the main thread it
// just returns false. On it, it reports through fatal_: a missing window with failureMessage, or
// WindowNotLoaded when that is empty; a missing control with ControlWindowNotLoaded when
// kindSpecific is set or failureMessage is empty, else with failureMessage.
bool GtkWindowAccess::usable(Control control, std::string_view failureMessage, bool kindSpecific) {
    const bool windowLoaded = window_ && window_->alive();
    const bool controlLoaded = windowLoaded && window_->widgetOf(control) != nullptr;
    if (windowLoaded && controlLoaded) return true;
    if (!onMainThread()) return false;
    if (!windowLoaded) {
        fatal_(failureMessage.empty() ? WindowNotLoaded : failureMessage);
    } else {
        fatal_(kindSpecific || failureMessage.empty() ? ControlWindowNotLoaded : failureMessage);
    }
    return false;
}

PropertyValue GtkWindowAccess::readProperty(Control control, int index) {
    // Captured by reference and returned as the lambda left it; it stays the number 0 when the
    // window or control is not usable.
    PropertyValue result{std::int32_t{0}};
    runOnMainThread([&] {
        if (usable(control, {}, index >= prop::caption)) result = read(control, index);
    });
    return result;
}

void GtkWindowAccess::writeProperty(Control control, int index, const PropertyValue& value) {
    runOnMainThread([&] {
        if (usable(control, {}, index >= prop::caption)) write(control, index, value);
    });
}

std::intptr_t GtkWindowAccess::windowHandleOf(Control control) {
    std::intptr_t handle = 0;
    runOnMainThread([&] {
        // With ControlMissing as the message, a missing window and a missing control both report
        // ControlMissing.
        if (usable(control, ControlMissing, false)) {
            // The handle is the widget's address as an integer; 0 stands for none.
            handle = reinterpret_cast<std::intptr_t>(window_->widgetOf(control));
        }
    });
    return handle;
}

std::intptr_t GtkWindowAccess::sendMessageTo(Control control, std::uint32_t message,
                                             std::intptr_t first, std::intptr_t /*second*/) {
    runOnMainThread([&] {
        if (!usable(control, ControlMissing, false)) return;
        // Only a left press in the main window's caption area acts; every other message is
        // ignored, and the call returns 0 either way.
        if (control != Control::mainWindow || message != NonClientLeftDown || first != CaptionHit) {
            return;
        }
        // A press on the caption: let the window manager move the window with the pointer until
        // the button is released.
        GdkEvent* event = gtk_get_current_event();
        double rootX = 0;
        double rootY = 0;
        guint button = 1;
        // Without a current event, or with one lacking root coordinates, the drag starts where the
        // default seat's pointer is now.
        if (!event || !gdk_event_get_root_coords(event, &rootX, &rootY)) {
            GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
            int x = 0;
            int y = 0;
            gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
            rootX = x;
            rootY = y;
        }
        if (event) gdk_event_get_button(event, &button);
        // A button of 0 becomes 1, the left button.
        window_->beginMoveDrag(static_cast<int>(button ? button : 1), static_cast<int>(rootX),
                               static_cast<int>(rootY), gtk_get_current_event_time());
        // gtk_get_current_event hands back a copy that the caller frees.
        if (event) gdk_event_free(event);
    });
    return 0;
}

PropertyValue GtkWindowAccess::read(Control control, int index) {
    // window_ is dereferenced unchecked; in this file read and write are reached only after usable
    // has returned true.
    return rowFor(control, index).read(Target{*window_, control, index, stored_});
}

void GtkWindowAccess::write(Control control, int index, const PropertyValue& value) {
    rowFor(control, index).write(Target{*window_, control, index, stored_}, value);
}

}  // namespace sousuo::gtk
