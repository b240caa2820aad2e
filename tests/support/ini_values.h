#pragma once
// One INI key written on its own, as a test sets up a file step by step.

#include <string>

#include "placement/ini_file.h"

namespace sousuo::testing {

inline bool writeIniValue(const std::string& path, const Text& section, const Text& key,
                          const Text& value) {
    return writeIniValues(path, {IniSetting{section, key, value}});
}

}  // namespace sousuo::testing
