#include "handlers/window_handlers.h"

#include <string_view>

#include "core/charset.h"
#include "handlers/balloon_tip.h"
#include "placement/expanded_place.h"
#include "placement/position_store.h"
#include "program/end_command.h"

namespace sousuo {
namespace {

constexpr std::string_view ResetTip = "返回等待状态";

}  // namespace

void startWindowDrag(AppContext& context) {
    // A press on the caption: the window follows the pointer until the button is released.
    context.window.sendMessageTo(Control::mainWindow, NonClientLeftDown, CaptionHit, 0);
}

void resetToWaiting(AppContext& context) {
    writeText(context.window, Control::queryEdit, prop::text, Text());
    attachBalloonTip(context, context.window.windowHandleOf(Control::resetButton),
                     fromUtf8(ResetTip), 1, 0);
    // Width first, then height (the created event does it the other way round).
    writeInt(context.window, Control::mainWindow, prop::width, CollapsedSize.width);
    writeInt(context.window, Control::mainWindow, prop::height, CollapsedSize.height);
    returnToStripPlace(context);
}

void saveAndExit(AppContext& context) {
    savePosition(context);
    // From here no event reaches a handler, so the will-be-destroyed event does not save again.
    endProgram(context, 0);
}

}  // namespace sousuo
