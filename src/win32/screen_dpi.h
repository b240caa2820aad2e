#pragma once
// The window's DPI and the desktop's fonts at it. Windows 10 gives each window the DPI of its
// monitor; older systems and wine without those calls give the system's one DPI. Window thread.

#include "win32/gdi_object.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

/// The DPI the layout was drawn for.
inline constexpr UINT LayoutDpi = 96;

/// The window's DPI: its monitor's where the system tells it, otherwise the system's.
UINT dpiOfWindow(HWND window);

/// The desktop's message font (what dialogs and controls write in) at the DPI.
LOGFONTW messageFontAt(UINT dpi);

}  // namespace sousuo::win32
