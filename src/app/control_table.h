#pragma once
// A platform window's controls by role: for each control what the toolkit made for it (its native
// widget or window, its label or picture box). Looking up a control that has nothing gives null.
// Window thread only.

#include <map>
#include <memory>
#include <optional>

#include "core/controls.h"

namespace sousuo {

/// Entry is a plain pointer (a native handle) or a std::unique_ptr that owns the control's object.
template <typename Entry>
class ControlTable {
public:
    Entry& operator[](Control control) { return entries_[control]; }
    void clear() { entries_.clear(); }

    /// The control's entry as a plain pointer; null when the control has none.
    auto find(Control control) const {
        const auto found = entries_.find(control);
        return found == entries_.end() ? nullptr : plain(found->second);
    }

    /// The control whose entry points at the target, if any.
    template <typename Pointer>
    std::optional<Control> controlOf(Pointer target) const {
        for (const auto& [control, entry] : entries_) {
            if (plain(entry) == target) return control;
        }
        return std::nullopt;
    }

private:
    template <typename T>
    static T* plain(T* pointer) {
        return pointer;
    }
    template <typename T>
    static T* plain(const std::unique_ptr<T>& owner) {
        return owner.get();
    }

    std::map<Control, Entry> entries_;
};

}  // namespace sousuo
