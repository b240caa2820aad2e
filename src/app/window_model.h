#pragma once
// The four property operations, once for every platform: the stored properties and their
// defaults, clamping, which native call serves which property of which kind of control, the rule
// that makes access to a window that is gone fatal on the window thread, and the hand-off of calls
// from other threads. A platform gives it its window thread's hand-off, and binds its window once
// it has been created.

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "app/native_window.h"
#include "core/window_access.h"
#include "pictures/picture.h"

namespace sousuo {

/// Shows the fatal-error box for the message (UTF-8) and ends the program with -1.
using FatalErrorReporter = std::function<void(std::string_view utf8Message)>;

class WindowModel : public WindowAccess {
public:
    WindowModel(WindowThreadHandOff handOff, FatalErrorReporter fatal)
        : handOff_(std::move(handOff)), fatal_(std::move(fatal)) {}

    /// The platform's window from now on; it must outlive the model. Until a window is bound,
    /// the window counts as not loaded. Window thread.
    void bind(NativeWindow& native) { native_ = &native; }

    /// Any thread: calls from other threads are handed to the window thread and wait for it; a
    /// call that arrives after the window is gone is dropped there (a read gives 0). On the window
    /// thread, access to a window or control that is gone is a fatal error. A picture written is
    /// decoded on the calling thread, before the hand-off.
    PropertyValue readProperty(Control control, int index) override;
    void writeProperty(Control control, int index, const PropertyValue& value) override;
    std::intptr_t windowHandleOf(Control control) override;
    std::intptr_t sendMessageTo(Control control, std::uint32_t message, std::intptr_t first,
                                std::intptr_t second) override;

    /// What the property rules act on: the native window and the properties the toolkits do not
    /// hold (tags, pointers, borders, colours, the pictures' bytes, the window's caption); for a
    /// picture write, the picture decoded before the hand-off.
    struct Target {
        NativeWindow& native;
        std::map<std::pair<Control, int>, PropertyValue>& stored;
        Control control;
        int index;
        Picture* decoded = nullptr;
    };

private:
    /// True when the control can be used now. Otherwise false, and a fatal error for a call made
    /// on the window thread. A worker's call is dropped: the window may have been closed after
    /// the worker last looked and before its call reached the window thread.
    bool usable(Control control, std::string_view failureMessage, bool kindSpecific,
                bool calledOnWindowThread);
    /// After a write of the window's size: tells the window when it has been expanded or
    /// collapsed.
    void reportStripState();

    NativeWindow* native_ = nullptr;
    WindowThreadHandOff handOff_;
    FatalErrorReporter fatal_;
    std::map<std::pair<Control, int>, PropertyValue> stored_;
    std::optional<bool> expanded_;  // none until the window's size is first written
};

}  // namespace sousuo
