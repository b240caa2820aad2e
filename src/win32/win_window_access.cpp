/*
 * Reads and writes numbered properties of the strip's controls, each request running on the window
 * thread through runOnWindowThread. Every request first passes usable(), which fails without
 * effect unless both the window and the control's handle exist. read and write split the indices
 * into ranges: position, then size, then visibility and enabling, then properties that depend on
 * the control's kind. Any property not handled there is kept in stored_, keyed by control and
 * index, so a later read returns what was last written.
 */
#include "win32/win_window_access.h"

#include <algorithm>
#include <string>

#include "app/end_sequence.h"
#include "win32/wide_text.h"
#include "win32/window_thread.h"

namespace sousuo::win32 {
namespace {

// A value of another kind reads as 0 rather than failing; textIn and bytesIn likewise fall back to
// empty text and empty bytes.
std::int32_t intOf(const PropertyValue& value) {
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

Text textIn(const PropertyValue& value) {
    const auto* text = std::get_if<Text>(&value);
    return text ? *text : Text();
}

Bytes bytesIn(const PropertyValue& value) {
    const auto* bytes = std::get_if<Bytes>(&value);
    return bytes ? *bytes : Bytes();
}

// The buffer has room for the length plus the terminator that GetWindowTextW writes; it is then
// cut to the count actually copied.
std::wstring windowText(HWND handle) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

// Off the window thread a missing window or control just gives false. On it, a missing window
// reports failureMessage, or WindowNotLoaded when none is given. A missing control reports
// ControlWindowNotLoaded when kindSpecific is set or no message is given, and failureMessage
// otherwise.
bool WinWindowAccess::usable(Control control, std::string_view failureMessage, bool kindSpecific) {
    const bool windowLoaded = window_ && window_->alive();
    const bool controlLoaded = windowLoaded && window_->handleOf(control) != nullptr;
    if (windowLoaded && controlLoaded) return true;
    if (!onWindowThread()) return false;
    if (!windowLoaded) {
        fatal_(failureMessage.empty() ? WindowNotLoaded : failureMessage);
    } else {
        fatal_(kindSpecific || failureMessage.empty() ? ControlWindowNotLoaded : failureMessage);
    }
    return false;
}

PropertyValue WinWindowAccess::readProperty(Control control, int index) {
    // Starts as 0, so a request that fails usable() still returns a number.
    PropertyValue result{std::int32_t{0}};
    runOnWindowThread([&] {
        // Indices from prop::caption on count as kind-specific when choosing the failure message.
        if (usable(control, {}, index >= prop::caption)) result = read(control, index);
    });
    return result;
}

void WinWindowAccess::writeProperty(Control control, int index, const PropertyValue& value) {
    runOnWindowThread([&] {
        if (usable(control, {}, index >= prop::caption)) write(control, index, value);
    });
}

std::intptr_t WinWindowAccess::windowHandleOf(Control control) {
    std::intptr_t handle = 0;
    runOnWindowThread([&] {
        // The handle stays 0 when the window or the control is missing.
        if (usable(control, ControlMissing, false)) {
            handle = reinterpret_cast<std::intptr_t>(window_->handleOf(control));
        }
    });
    return handle;
}

std::intptr_t WinWindowAccess::sendMessageTo(Control control, std::uint32_t message,
                                             std::intptr_t first, std::intptr_t second) {
    std::intptr_t result = 0;
    runOnWindowThread([&] {
        if (!usable(control, ControlMissing, false)) return;
        // Only a caption press on the main window goes through; any other message is dropped and
        // gives 0.
        if (control != Control::mainWindow || message != WM_NCLBUTTONDOWN || first != HTCAPTION) {
            return;
        }
        // A press on the caption: the system moves the window with the pointer until the button
        // is released. The label that took the press gives up the mouse first.
        ReleaseCapture();
        result = SendMessageW(window_->window(), WM_NCLBUTTONDOWN, HTCAPTION, second);
    });
    return result;
}

PropertyValue WinWindowAccess::read(Control control, int index) {
    const ControlLayout& entry = layoutOf(control);
    HWND handle = window_->handleOf(control);
    // The four position and size indices serve directly as subscripts into values (left, top,
    // width, height), so prop::width picks values[2].
    if (index <= prop::height) {
        int values[4] = {};
        // The main window's place and size come from its screen rectangle; a control's come from
        // the MainWindow.
        if (control == Control::mainWindow) {
            RECT rect{};
            GetWindowRect(handle, &rect);
            values[0] = rect.left;
            values[1] = rect.top;
            values[2] = rect.right - rect.left;
            values[3] = rect.bottom - rect.top;
        } else {
            std::tie(values[0], values[1]) = window_->controlPlace(control);
            std::tie(values[2], values[3]) = window_->controlSize(control);
        }
        return std::int32_t{values[index]};
    }
    if (index == prop::visible) return std::int32_t{IsWindowVisible(handle) != 0};
    // The inverse of IsWindowEnabled: 1 means the control is disabled.
    if (index == prop::disabled) return std::int32_t{IsWindowEnabled(handle) == 0};
    switch (entry.kind) {
        case ControlKind::window:
            if (index == prop::caption) {
                // The caption reads back as last written, and as ProgramVersion until then.
                const auto found = stored_.find({control, index});
                return found == stored_.end() ? PropertyValue{Text(ProgramVersion)} : found->second;
            }
            break;
        case ControlKind::label:
            if (index == prop::caption) return textOf(window_->label(control)->caption());
            break;
        case ControlKind::editBox:
            // The query keeps every character GB18030 has, not only GBK's, where the system
            // has the tables.
            if (index == prop::text) return narrow(windowText(handle), gb18030CodePage());
            break;
        case ControlKind::pictureBox:
            if (index == prop::displayMode) {
                return std::int32_t{window_->pictureBox(control)->displayMode()};
            }
            // Until a colour is written, a picture box reports ButtonFaceColour.
            if (index == prop::backColour) {
                const auto found = stored_.find({control, index});
                return found == stored_.end() ? PropertyValue{std::int32_t(ButtonFaceColour)}
                                              : found->second;
            }
            break;
        default:
            break;
    }
    // Otherwise the last written value is returned. Without one, the default depends on the type:
    // empty text for tag, empty bytes for mousePointer and for a picture box's picture, and 0 for
    // the rest.
    const auto found = stored_.find({control, index});
    if (found != stored_.end()) return found->second;
    if (index == prop::tag) return Text();
    if (index == prop::mousePointer ||
        (entry.kind == ControlKind::pictureBox && index == prop::picture)) {
        return Bytes();
    }
    return std::int32_t{0};
}

void WinWindowAccess::write(Control control, int index, const PropertyValue& value) {
    const ControlLayout& entry = layoutOf(control);
    HWND handle = window_->handleOf(control);
    // Left and top: the value is clamped and the other coordinate is kept. The main window moves
    // without resizing, activating or changing its place in the order.
    if (index <= prop::top) {
        const std::int32_t edge = clampPosition(intOf(value));
        if (control == Control::mainWindow) {
            RECT rect{};
            GetWindowRect(handle, &rect);
            (index == prop::left ? rect.left : rect.top) = edge;
            SetWindowPos(handle, nullptr, rect.left, rect.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            auto [left, top] = window_->controlPlace(control);
            (index == prop::left ? left : top) = edge;
            window_->placeControl(control, left, top);
        }
        return;
    }
    // Width and height: the clamped size replaces one dimension, and the other is taken from the
    // current size.
    if (index <= prop::height) {
        const std::int32_t size = clampSize(intOf(value));
        auto [width, height] =
            control == Control::mainWindow ? window_->windowSize() : window_->controlSize(control);
        (index == prop::width ? width : height) = size;
        if (control == Control::mainWindow) {
            window_->setWindowSize(width, height);
        } else {
            window_->sizeControl(control, width, height);
        }
        return;
    }
    if (index == prop::visible) {
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(handle, intOf(value) != 0 ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (index == prop::disabled) {
        EnableWindow(handle, intOf(value) == 0);
        return;
    }
    switch (entry.kind) {
        case ControlKind::window:
            if (index == prop::caption) {
                // Stored because read returns the caption from stored_ and never asks the window
                // for its text.
                stored_[{control, index}] = textIn(value);
                SetWindowTextW(handle, wideOf(textIn(value)).c_str());
                return;
            }
            break;
        case ControlKind::label:
            if (index == prop::caption) {
                window_->label(control)->setCaption(wideOf(textIn(value)));
                return;
            }
            break;
        case ControlKind::editBox:
            if (index == prop::text) {
                SetWindowTextW(handle, widen(textIn(value), gb18030CodePage()).c_str());
                return;
            }
            break;
        case ControlKind::pictureBox:
            if (index == prop::picture) {
                Bytes bytes = bytesIn(value);
                window_->pictureBox(control)->setPicture(bytes);
                // The bytes are kept after setPicture so that the picture property reads back as
                // written.
                stored_[{control, index}] = std::move(bytes);
                return;
            }
            if (index == prop::displayMode) {
                window_->pictureBox(control)->setDisplayMode(intOf(value));
                return;
            }
            if (index == prop::border) {
                // The border is only stored, clamped to 0..5: 7 is kept as 5, and -1 as 0.
                stored_[{control, index}] = std::int32_t{std::clamp(intOf(value), 0, 5)};
                return;
            }
            break;
        default:
            break;
    }
    // Any value not handled above is stored as given, so read returns it unchanged.
    stored_[{control, index}] = value;
}

}  // namespace sousuo::win32
