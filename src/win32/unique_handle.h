/*
 * Holds one kernel handle at a time: a move hands it over and leaves the source empty. Null and
 * INVALID_HANDLE_VALUE both count as empty, so neither is ever passed to CloseHandle.
 */
#pragma once
// A kernel handle with one owner: closed when the owner goes.

#include <utility>

#include "win32/windows_api.h"

namespace sousuo::win32 {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            // The handle held so far is closed before the other's is taken; the self-move check
            // keeps a handle from being closed and then kept.
            reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

    /// Closes now and tells whether the close succeeded.
    bool close() {
        if (!*this) return true;
        return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
    }

private:
    // Unlike close(), this ignores whether CloseHandle succeeded.
    void reset() {
        if (*this) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace sousuo::win32
