#pragma once
// Where the position file lives.

#include <string>
#include <string_view>

#include "core/app_context.h"
#include "core/program_files.h"

namespace sousuo {

inline constexpr std::string_view PositionFileName = "peizhi.ini";

/// runDirectory/peizhi.ini when the user may write into runDirectory; otherwise (a copy
/// installed under /usr or /opt) userConfigDir/sousuo/peizhi.ini, so the place is not lost on
/// every run. Reads look where writes go. Composed afresh for every use; empty when neither
/// directory is known.
std::string positionFilePath(const AppContext& context);

}  // namespace sousuo
