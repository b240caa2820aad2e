/*
 * Serves the window's properties through a table: rowFor picks the first row matching the
 * control's kind and the property index, and its read or write function acts on a Target that
 * joins the bound native window with the map of properties the program keeps itself. Each public
 * operation notes its calling thread, hands a closure to the window thread, and there checks with
 * usable that the control still exists before touching it. A write of the main window's width or
 * height then reports any change between strip and expanded state.
 */
#include "app/window_model.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/end_sequence.h"
#include "app/tab_order.h"
#include "core/window_layout.h"
#include "pictures/picture.h"

namespace sousuo {
namespace {

using Target = WindowModel::Target;

// The map is keyed by control and property index, so each control keeps its own value; an entry
// never written gives the fallback.
PropertyValue storedOr(const Target& t, PropertyValue fallback) {
    const auto found = t.stored.find({t.control, t.index});
    return found == t.stored.end() ? fallback : found->second;
}
void store(const Target& t, PropertyValue value) {
    t.stored[{t.control, t.index}] = std::move(value);
}

// Left, top, width, height in property order.
using Geometry = std::array<int, 4>;

void putPlace(Geometry& geometry, Point place) {
    geometry[prop::left] = place.x;
    geometry[prop::top] = place.y;
}
void putSize(Geometry& geometry, Size size) {
    geometry[prop::width] = size.width;
    geometry[prop::height] = size.height;
}

// The window's place or its size, whichever holds the property: asking for the place may cost
// the toolkit round trips to the display server, the size costs none, and a search reads both.
Geometry windowGeometry(const Target& t) {
    Geometry geometry{};
    // Only the half holding t.index is filled; its callers read t.index or, for a place write,
    // that same half, so the zeros in the other half are never used.
    if (t.index == prop::left || t.index == prop::top) {
        putPlace(geometry, t.native.windowPlace());
    } else {
        putSize(geometry, t.native.windowSize());
    }
    return geometry;
}

Geometry controlGeometry(const Target& t) {
    Geometry geometry{};
    putPlace(geometry, t.native.controlPlace(t.control));
    putSize(geometry, t.native.controlSize(t.control));
    return geometry;
}

PropertyValue readWindowGeometry(const Target& t) {
    // The array follows property order, so t.index picks the entry directly.
    return std::int32_t{windowGeometry(t)[t.index]};
}
PropertyValue readControlGeometry(const Target& t) {
    return std::int32_t{controlGeometry(t)[t.index]};
}

void writeWindowPlace(const Target& t, const PropertyValue& value) {
    // The current place is read first so that writing one coordinate keeps the other: a window at
    // 100,50 given top 200 moves to left 100 and the clamped 200.
    Geometry geometry = windowGeometry(t);
    geometry[t.index] = clampPosition(intValue(value));
    t.native.moveWindow(geometry[prop::left], geometry[prop::top]);
}
void writeWindowSize(const Target& t, const PropertyValue& value) {
    // Width and height each have their own native call, so a size write needs no read of the
    // current geometry.
    const std::int32_t size = clampSize(intValue(value));
    if (t.index == prop::width) {
        t.native.setWindowWidth(size);
    } else {
        t.native.setWindowHeight(size);
    }
}
void writeControlPlace(const Target& t, const PropertyValue& value) {
    // As with the window, the coordinate not written keeps its current value.
    Geometry geometry = controlGeometry(t);
    geometry[t.index] = clampPosition(intValue(value));
    t.native.placeControl(t.control, geometry[prop::left], geometry[prop::top]);
}
void writeControlSize(const Target& t, const PropertyValue& value) {
    // Writing the width alone keeps the current height, and the reverse.
    Geometry geometry = controlGeometry(t);
    geometry[t.index] = clampSize(intValue(value));
    t.native.sizeControl(t.control, geometry[prop::width], geometry[prop::height]);
}

PropertyValue readVisible(const Target& t) { return std::int32_t{t.native.visible(t.control)}; }
void writeVisible(const Target& t, const PropertyValue& value) {
    t.native.setVisible(t.control, intValue(value) != 0);
}
PropertyValue readDisabled(const Target& t) { return std::int32_t{!t.native.enabled(t.control)}; }
void writeDisabled(const Target& t, const PropertyValue& value) {
    // Any nonzero value disables: writing 3 calls setEnabled with false.
    t.native.setEnabled(t.control, intValue(value) == 0);
}

// The window's caption reads as written, whatever the toolkit makes of the title.
PropertyValue readWindowCaption(const Target& t) { return storedOr(t, Text(ProgramVersion)); }
// The text is stored before the title is set, so a later read gives back exactly this text rather
// than the program version default.
void writeWindowCaption(const Target& t, const PropertyValue& value) {
    store(t, textValue(value));
    t.native.setWindowTitle(textValue(value));
}

PropertyValue readLabelCaption(const Target& t) { return t.native.labelCaption(t.control); }
void writeLabelCaption(const Target& t, const PropertyValue& value) {
    t.native.setLabelCaption(t.control, textValue(value));
}

PropertyValue readEditText(const Target& t) { return t.native.editText(); }
void writeEditText(const Target& t, const PropertyValue& value) {
    t.native.setEditText(textValue(value));
}

// Runs on the calling thread, before the hand-off. Bytes that do not decode give a picture
// without frames, which leaves the box bare.
Picture decodeWritten(const PropertyValue& value) {
    // A value that does not hold bytes also gives the empty picture.
    const auto* bytes = std::get_if<Bytes>(&value);
    return bytes ? decodePicture(*bytes).value_or(Picture{}) : Picture{};
}
void writePicture(const Target& t, const PropertyValue& value) {
    // The frames are moved out of the picture writeProperty decoded, and the bytes are stored so
    // that reading the property gives back what was written.
    t.native.showPicture(t.control, std::move(*t.decoded));
    store(t, bytesValue(value));
}
PropertyValue readDisplayMode(const Target& t) {
    return std::int32_t{t.native.displayMode(t.control)};
}
void writeDisplayMode(const Target& t, const PropertyValue& value) {
    t.native.setDisplayMode(t.control, clampDisplayMode(intValue(value)));
}
void writeBorder(const Target& t, const PropertyValue& value) {
    // Only the clamped number is kept and no native call follows: 9 is kept as 5, -1 as 0.
    store(t, std::int32_t{std::clamp(intValue(value), 0, 5)});
}

// Properties only the program gives a meaning to: kept as written.
PropertyValue readStoredNumber(const Target& t) { return storedOr(t, std::int32_t{0}); }
PropertyValue readStoredText(const Target& t) { return storedOr(t, Text()); }
PropertyValue readStoredBytes(const Target& t) { return storedOr(t, Bytes()); }
PropertyValue readBackColour(const Target& t) {
    return storedOr(t, std::int32_t(ButtonFaceColour));
}
void writeStored(const Target& t, const PropertyValue& value) { store(t, value); }

struct PropertyRow {
    std::optional<ControlKind> kind;  // none: every kind
    int index;
    PropertyValue (*read)(const Target&);
    void (*write)(const Target&, const PropertyValue&);
    // What a write works out on the calling thread before the hand-off; write finds it as the
    // target's decoded picture.
    Picture (*decode)(const PropertyValue&) = nullptr;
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
    {ControlKind::pictureBox, prop::picture, readStoredBytes, writePicture, decodeWritten},
    {ControlKind::pictureBox, prop::displayMode, readDisplayMode, writeDisplayMode},
};

// Serves every index no row names: it reads as 0 until written, and a write keeps the value as
// given; its index is never compared.
constexpr PropertyRow StoredNumber{std::nullopt, -1, readStoredNumber, writeStored};

const PropertyRow& rowFor(Control control, int index) {
    const ControlKind kind = layoutOf(control).kind;
    // Rows are searched in order, so the window's own geometry rows, listed before the kind-free
    // ones, win for the main window, and any other control falls through to the control geometry
    // rows.
    for (const PropertyRow& row : PropertyRows) {
        if (row.index == index && (!row.kind || *row.kind == kind)) return row;
    }
    return StoredNumber;
}

}  // namespace

bool WindowModel::usable(Control control, std::string_view failureMessage, bool kindSpecific,
                         bool calledOnWindowThread) {
    const bool windowLoaded = native_ && native_->alive();
    // A loaded window with no handle for the control counts as gone too.
    if (windowLoaded && native_->handleOf(control) != 0) return true;
    // Checked only once the control is found missing: a call handed over from another thread drops
    // out quietly.
    if (!calledOnWindowThread) return false;
    // With the window not loaded, the caller's message or WindowNotLoaded; with the control
    // missing, ControlWindowNotLoaded for kind-specific properties or an empty message, else the
    // caller's. Read and write pass an empty message, so a missing control always reports
    // ControlWindowNotLoaded.
    if (!windowLoaded) {
        fatal_(failureMessage.empty() ? WindowNotLoaded : failureMessage);
    } else {
        fatal_(kindSpecific || failureMessage.empty() ? ControlWindowNotLoaded : failureMessage);
    }
    return false;
}

void WindowModel::reportStripState() {
    const bool expanded = expandedAtHeight(native_->windowSize().height, native_->windowScale());
    // expanded_ starts empty, so the first size write always reports; later ones report only a
    // change between strip and expanded.
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    native_->stripStateChanged(expanded, tabOrderFor(expanded));
}

PropertyValue WindowModel::readProperty(Control control, int index) {
    // Starts as the number 0, which is what a dropped call gives.
    PropertyValue result{std::int32_t{0}};
    // Asked before the hand-off, since inside the closure the answer would always be the window
    // thread.
    const bool calledOnWindowThread = handOff_.onWindowThread();
    handOff_.runOnWindowThread([&] {
        if (!usable(control, {}, index >= prop::caption, calledOnWindowThread)) return;
        result = rowFor(control, index).read(Target{*native_, stored_, control, index});
    });
    return result;
}

void WindowModel::writeProperty(Control control, int index, const PropertyValue& value) {
    const PropertyRow& row = rowFor(control, index);
    // A picture is decoded here, on the thread that writes it (the start-up worker, the picture
    // thread), and its frames are moved to the window thread, which only shows them.
    Picture decoded = row.decode ? row.decode(value) : Picture{};
    const bool calledOnWindowThread = handOff_.onWindowThread();
    handOff_.runOnWindowThread([&] {
        if (!usable(control, {}, index >= prop::caption, calledOnWindowThread)) return;
        // decoded lives in this frame and the closure borrows it, which holds because the hand-off
        // waits for the window thread.
        row.write(Target{*native_, stored_, control, index, &decoded}, value);
        // Only a size write on the main window can change the strip state; a place write never
        // does.
        if (control == Control::mainWindow && (index == prop::width || index == prop::height)) {
            reportStripState();
        }
    });
}

std::intptr_t WindowModel::windowHandleOf(Control control) {
    std::intptr_t handle = 0;
    const bool calledOnWindowThread = handOff_.onWindowThread();
    handOff_.runOnWindowThread([&] {
        // ControlMissing is the message whether the window or only the control is gone.
        if (usable(control, ControlMissing, false, calledOnWindowThread)) {
            handle = native_->handleOf(control);
        }
    });
    return handle;
}

std::intptr_t WindowModel::sendMessageTo(Control control, std::uint32_t message,
                                         std::intptr_t first, std::intptr_t second) {
    std::intptr_t result = 0;
    const bool calledOnWindowThread = handOff_.onWindowThread();
    handOff_.runOnWindowThread([&] {
        if (!usable(control, ControlMissing, false, calledOnWindowThread)) return;
        // Only a left-button press on the main window's caption is acted on, starting the caption
        // drag with the second argument; any other message still checks the control but gives 0.
        if (control == Control::mainWindow && message == NonClientLeftDown && first == CaptionHit) {
            result = native_->beginCaptionDrag(second);
        }
    });
    return result;
}

}  // namespace sousuo
