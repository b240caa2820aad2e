// Whole small files on Windows. The replacement writes the new contents into a file beside the
// target and swaps it in with ReplaceFileW (which keeps the target's attributes, the hidden one
// included), or moves it into place with MoveFileExW when there is no target yet.

#include "core/file_contents.h"

#include <optional>
#include <string>

#include "core/opened_file_read.h"
#include "core/pending_file.h"
#include "win32/unique_handle.h"
#include "win32/wide_text.h"
#include "win32/windows_api.h"

namespace sousuo {
namespace {

using PendingPath = PendingFile<std::wstring>;

// CREATE_NEW: the name must be new.
win32::UniqueHandle createBeside(const std::wstring& path, DWORD attributes, PendingPath& pending) {
    return pending.createBeside(
        path, GetCurrentProcessId(),
        [attributes](const std::wstring& name) -> std::optional<win32::UniqueHandle> {
            win32::UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_NEW, attributes, nullptr));
            const DWORD error = GetLastError();
            if (!file && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)) {
                return std::nullopt;
            }
            return file;
        });
}

bool writeAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        contents.remove_prefix(written);
    }
    return true;
}

bool swapIn(const std::wstring& temporary, const std::wstring& target, bool targetExists) {
    if (targetExists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    // No target yet, or one that ReplaceFileW cannot take (another volume's file system).
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

FileContents readFileContents(const std::string& path, std::size_t maxSize) {
    FileContents result;
    const std::wstring wide = win32::widePath(path);
    win32::UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? ReadStatus::missing
                            : ReadStatus::failed;
        return result;
    }
    result.status = ReadStatus::failed;
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
        return result;
    }
    return readOpenedFile(
        size.QuadPart,
        [&file](char* buffer, std::size_t capacity) {
            DWORD got = 0;
            if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &got, nullptr))
                return -1LL;
            return static_cast<long long>(got);
        },
        maxSize);
}

bool replaceFileContents(const std::string& path, std::string_view contents,
                         const ReplaceStepCheck& check, std::optional<std::uint32_t> attributes,
                         FileAccess access) {
    const auto allowed = [&check](ReplaceStep step) { return !check || check(step); };
    // The user's own folder (%LOCALAPPDATA%) already keeps others out.
    static_cast<void>(access);
    if (path.empty()) return false;
    const std::wstring target = win32::widePath(path);

    const DWORD old = GetFileAttributesW(target.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND &&
        GetLastError() != ERROR_PATH_NOT_FOUND) {
        return false;
    }
    // A read-only file or a folder at the path is left alone, its attributes included.
    if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    // The attributes asked for, else the old file's own (hidden, system, archive).
    const DWORD wanted = attributes ? (*attributes & 0x27) : exists ? old : 0;
    const DWORD given = wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted;

    PendingPath pending([](const std::wstring& name) { DeleteFileW(name.c_str()); });
    if (!allowed(ReplaceStep::createTemporary)) return false;
    win32::UniqueHandle file = createBeside(target, given, pending);
    if (!file) return false;

    if (!allowed(ReplaceStep::writeTemporary) || !writeAll(file.get(), contents)) return false;
    if (!allowed(ReplaceStep::syncTemporary) || !FlushFileBuffers(file.get()) || !file.close()) {
        return false;
    }

    if (!allowed(ReplaceStep::renameOverTarget) || !swapIn(pending.path(), target, exists)) {
        return false;
    }
    pending.release();
    // The new file has them from its creation; the swap may have merged the old file's in, and
    // the system may have added the archive attribute.
    if ((exists || attributes) && GetFileAttributesW(target.c_str()) != given) {
        SetFileAttributesW(target.c_str(), given);
    }
    // MOVEFILE_WRITE_THROUGH and ReplaceFileW have made the swap durable; syncDirectory has no
    // counterpart here.
    allowed(ReplaceStep::syncDirectory);
    return true;
}

}  // namespace sousuo
