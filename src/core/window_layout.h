#pragma once
// The window layout: every control's kind, parent, place and size, in the layout order. Places
// are relative to the parent's client area; the window's own place is chosen at creation.

#include <array>
#include <optional>
#include <string_view>

#include "core/controls.h"

namespace sousuo {

enum class ControlKind : std::uint8_t { window, label, groupBox, pictureBox, editBox, webBrowser };

struct ControlLayout {
    Control control;
    ControlKind kind;
    Control parent;  // the window for itself and its direct children
    int left;
    int top;
    int width;
    int height;
    std::string_view accessibleName;  // what the control does, for assistive tools (UTF-8)
};

/// MainWindow first, then its controls in the layout order. A control earlier in the list lies
/// above a later control of the same parent.
// clang-format off
inline constexpr std::array<ControlLayout, 9> WindowLayout{{
    {Control::mainWindow, ControlKind::window, Control::mainWindow, 50, 50, 455, 33, "搜索条"},
    {Control::dragLabel, ControlKind::label, Control::toolbarGroup, 424, 9, 28, 25, "按我移动"},
    {Control::closeButton, ControlKind::pictureBox, Control::toolbarGroup, 0, 6, 20, 29, "关闭"},
    {Control::bannerLabel, ControlKind::label, Control::mainWindow, 456, 0, 616, 32, "横幅"},
    {Control::resetButton, ControlKind::pictureBox, Control::toolbarGroup, 388, 8, 24, 26, "返回等待状态"},
    {Control::searchButton, ControlKind::pictureBox, Control::toolbarGroup, 352, 8, 24, 26, "搜索"},
    {Control::queryEdit, ControlKind::editBox, Control::toolbarGroup, 22, 8, 320, 27, "搜索内容"},
    {Control::toolbarGroup, ControlKind::groupBox, Control::mainWindow, 2, -5, 700, 38, "工具条"},
    {Control::resultsBrowser, ControlKind::webBrowser, Control::mainWindow, 4, 33, 1136, 528, "搜索结果"},
}};
// clang-format on

constexpr const ControlLayout& layoutOf(Control control) {
    for (const ControlLayout& entry : WindowLayout) {
        if (entry.control == control) return entry;
    }
    return WindowLayout[0];
}

/// The control's place in window coordinates (its parent's offset added).
constexpr Point windowPlaceOf(Control control) {
    const ControlLayout& entry = layoutOf(control);
    if (entry.parent == Control::mainWindow) return {entry.left, entry.top};
    const ControlLayout& parent = layoutOf(entry.parent);
    return {parent.left + entry.left, parent.top + entry.top};
}

}  // namespace sousuo
