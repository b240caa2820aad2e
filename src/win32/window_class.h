#pragma once
// The window classes of the strip's own windows: messages the window does not handle itself go to
// the default procedure (the windows are subclassed after creation), the arrow pointer.

#include "win32/windows_api.h"

namespace sousuo::win32 {

/// Registers the class once per process, whichever thread asks first. A background brush of 0
/// leaves the painting to the window.
void registerWindowClass(const wchar_t* name, HBRUSH background = nullptr);

}  // namespace sousuo::win32
