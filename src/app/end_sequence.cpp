/*
 * Runs the steps that end the process and builds the text of the fatal-error box.
 */
#include "app/end_sequence.h"

namespace sousuo {

void runEndSequence(AppContext& context, EndReason reason,
                    const std::function<void()>& destroyWindows) {
    // Raised first, so that dispatchEvent drops the events that destroying the windows raises.
    context.endInProgress.fetch_add(1);
    if (reason == EndReason::normal) context.texts.release();
    if (destroyWindows) destroyWindows();
}

std::string fatalErrorText(std::int32_t code, std::string_view utf8Message) {
    std::string text = "运行时出错!\r\n\r\n";
    // Code 0 adds no code line; code 5 adds "错误代码：5" and an empty line.
    if (code != 0) {
        text += "错误代码：";
        text += std::to_string(code);
        text += "\r\n\r\n";
    }
    if (!utf8Message.empty()) {
        text += "错误信息：";
        text += utf8Message;
        text += "\r\n";
    }
    return text;
}

}  // namespace sousuo
