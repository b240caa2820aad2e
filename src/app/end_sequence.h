#pragma once
// The life of the process apart from the toolkit: the end sequence's order and the fatal-error
// text. The program skeleton (app/program_skeleton.h) drives these.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "program/app_context.h"

namespace sousuo {

/// Why the program ends: a fatal error leaves the global texts as they are.
enum class EndReason : std::uint8_t { normal, fatalError };

/// The end sequence, on the window thread: raise endInProgress, release encodedQuery,
/// lastStatusText and bannerLink unless a fatal error ended the program, then
/// destroy the windows (their events no longer reach a handler).
void runEndSequence(AppContext& context, EndReason reason,
                    const std::function<void()>& destroyWindows);

/// The text of the fatal-error box (UTF-8): "运行时出错!" and an empty line; "错误代码：" and the
/// code, then an empty line, when the code is not 0; "错误信息：" and the message when it is not
/// empty. Lines end in "\r\n".
std::string fatalErrorText(std::int32_t code, std::string_view utf8Message);
inline constexpr std::string_view FatalErrorTitle = "错误";

// The messages of the fatal errors (UTF-8).
inline constexpr std::string_view MainWindowLoadFailed = "载入启动窗口失败";
inline constexpr std::string_view WindowNotLoaded = "未载入欲访问窗口组件所在的窗口";
inline constexpr std::string_view ControlWindowNotLoaded = "指定窗口尚未载入";
inline constexpr std::string_view ControlMissing = "指定窗口或窗口组件不存在或尚未载入";

/// The exit code of a fatal error (-1; a POSIX parent sees 255, see core/process_exit.h).
inline constexpr int FatalExitCode = -1;

}  // namespace sousuo
