/*
 * Chooses the position file's path from the run folder or the user's configuration folder.
 */
#include "placement/position_file.h"

namespace sousuo {

std::string positionFilePath(const AppContext& context) {
    const std::string name(PositionFileName);
    const std::string& folder = context.runDirectory;
    if (keepsUserFiles(folder)) return folder + "/" + name;
    if (!context.userConfigDir.empty()) return context.userConfigDir + "/sousuo/" + name;
    // With no configuration folder known, the run folder is used after all.
    if (!folder.empty()) return folder + "/" + name;
    return {};
}

}  // namespace sousuo
