// The program's folder on Windows. The program has no modules or helpers of its own here:
// everything is linked into sousuo.exe, so a program file is looked for beside it only.

#include "core/program_files.h"

#include <cwctype>

#include "win32/wide_text.h"
#include "win32/windows_api.h"
// clang-format off
#include <shlobj.h>
// clang-format on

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

namespace {

std::wstring lowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// Whether this user may create a file in the folder: Windows answers the access check by the
// folder's permissions only when a file is really made.
bool mayCreateFileIn(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\.sousuo-probe" + std::to_wstring(GetCurrentProcessId());
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

bool isSystemProgramFolder(std::string_view folder) {
    const std::wstring wide = lowerCase(win32::widePath(folder));
    for (const KNOWNFOLDERID& id :
         {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows}) {
        const std::wstring system = lowerCase(knownFolder(id));
        if (system.empty() || wide.compare(0, system.size(), system) != 0) continue;
        if (wide.size() == system.size() || wide[system.size()] == L'\\' ||
            wide[system.size()] == L'/') {
            return true;
        }
    }
    return false;
}

bool keepsUserFiles(const std::string& folder) {
    return !folder.empty() && !isSystemProgramFolder(folder) &&
           mayCreateFileIn(win32::widePath(folder));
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
