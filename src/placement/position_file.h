#pragma once
// Where the position file lives.

#include <string>
#include <string_view>

#include "core/program_files.h"
#include "program/app_context.h"

namespace sousuo {

inline constexpr std::string_view PositionFileName = "peizhi.ini";

// The names in the file, as GB bytes.
inline const Text TopSection = "\xC4\xBF\xC2\xBC\xB6\xA5\xB1\xDF";   // 目录顶边
inline const Text TopKey = "\xCE\xBB\xD6\xC3\xB6\xA5\xB1\xDF";       // 位置顶边
inline const Text LeftSection = "\xC4\xBF\xC2\xBC\xD7\xF3\xB1\xDF";  // 目录左边
inline const Text LeftKey = "\xCE\xBB\xD6\xC3\xD7\xF3\xB1\xDF";      // 位置左边

/// runDirectory/peizhi.ini when runDirectory keeps the user's files (keepsUserFiles: the user's
/// own writable folder, no system folder); otherwise (a copy installed under /usr or /opt, also
/// when run by the superuser, or another user's copy) userConfigDir/sousuo/peizhi.ini, so the
/// place is neither lost on every run nor written among the system's programs. Reads look where
/// writes go. Composed afresh for every use; empty when neither directory is known.
std::string positionFilePath(const AppContext& context);

}  // namespace sousuo
