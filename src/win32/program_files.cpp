// The program's folder on Windows. The program has no modules or helpers of its own here:
// everything is linked into sousuo.exe, so a program file is looked for beside it only.

#include "core/program_files.h"

#include "win32/wide_text.h"
#include "win32/windows_api.h"

namespace sousuo {

std::string runDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) return {};  // longer than any path Windows allows
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    return win32::narrowPath(std::wstring_view(path).substr(0, slash));
}

std::string findProgramFile(std::string_view fileName) {
    const std::string folder = runDirectory();
    if (folder.empty()) return {};
    std::string path = folder + "\\" + std::string(fileName);
    const DWORD attributes = GetFileAttributesW(win32::widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    return path;
}

}  // namespace sousuo
