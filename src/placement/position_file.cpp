#include "placement/position_file.h"

#include <unistd.h>

namespace sousuo {

std::string positionFilePath(const AppContext& context) {
    const std::string name(PositionFileName);
    const std::string& folder = context.runDirectory;
    if (!folder.empty() && ::access(folder.c_str(), W_OK) == 0) return folder + "/" + name;
    if (!context.userConfigDir.empty()) return context.userConfigDir + "/sousuo/" + name;
    if (!folder.empty()) return folder + "/" + name;
    return {};
}

}  // namespace sousuo
