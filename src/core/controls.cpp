/*
 * Maps each Control to its enumerator's name as text.
 */
#include "core/controls.h"

namespace sousuo {

std::string_view controlName(Control control) {
    switch (control) {
        case Control::mainWindow:
            return "mainWindow";
        case Control::bannerLabel:
            return "bannerLabel";
        case Control::toolbarGroup:
            return "toolbarGroup";
        case Control::dragLabel:
            return "dragLabel";
        case Control::closeButton:
            return "closeButton";
        case Control::resetButton:
            return "resetButton";
        case Control::searchButton:
            return "searchButton";
        case Control::queryEdit:
            return "queryEdit";
        case Control::resultsBrowser:
            return "resultsBrowser";
    }
    // Reached only by a value outside the enumeration, such as one cast from a number past
    // resultsBrowser, since every listed control returns inside the switch.
    return "unknown";
}

}  // namespace sousuo
