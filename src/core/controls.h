#pragma once
// The window, its eight controls and the property indexes the program uses.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/geometry.h"

namespace sousuo {

enum class Control : std::uint8_t {
    mainWindow,
    bannerLabel,
    toolbarGroup,
    dragLabel,
    closeButton,
    resetButton,
    searchButton,
    queryEdit,
    resultsBrowser,
};

/// Every control, in the layout order (the window first).
inline constexpr std::array<Control, 9> AllControls = {
    Control::mainWindow,  Control::dragLabel,    Control::closeButton,
    Control::bannerLabel, Control::resetButton,  Control::searchButton,
    Control::queryEdit,   Control::toolbarGroup, Control::resultsBrowser,
};

std::string_view controlName(Control control);

/// Property indexes, named by role like the controls. 0 to 7 are common to every kind; from 8 on
/// they depend on the kind. Plain integers where a property index is taken.
namespace prop {
enum Index : int {
    left = 0,
    top = 1,
    width = 2,
    height = 3,
    tag = 4,
    visible = 5,
    disabled = 6,
    mousePointer = 7,
    caption = 8,  // window caption, label caption
    text = 8,     // edit-box content
    border = 8,   // picture box
    backColour = 9,
    picture = 10,
    displayMode = 11,
};
}  // namespace prop

inline constexpr Size CollapsedSize{455, 33};
inline constexpr Size ExpandedSize{1142, 567};

/// The version marker the program carries: MainWindow's caption.
inline constexpr std::string_view ProgramVersion = "1.0";

/// Colour value meaning "the system colour of button faces".
inline constexpr std::uint32_t ButtonFaceColour = 0xFF000000u;

}  // namespace sousuo
