; The per-user installer of the Windows program: installs sousuo.exe to
; %LOCALAPPDATA%\Programs\sousuo (where the position file beside it stays writable), adds a
; Start-menu entry and an uninstaller, and needs no administrator. /S installs or uninstalls
; without a window. scripts/package-windows defines EXE, LICENSE, VERSION and OUTFILE.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\sousuo"
!define BROWSER_EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
!define LOCKDOWN_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_LOCALMACHINE_LOCKDOWN"

Name "sousuo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\sousuo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "sousuo"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "sousuo installer"
VIAddVersionKey "LegalCopyright" "MIT licence, see LICENSE.txt"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "sousuo"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=sousuo.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\sousuo.lnk" "$INSTDIR\sousuo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "sousuo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sousuo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; The program goes first: a sousuo.exe that is still running cannot be removed, and nothing else
  ; goes without it, so that an installed program always keeps its uninstall entry. The user is
  ; asked to close it and try again; a cancel (the answer of a silent uninstall) ends the
  ; uninstaller with error level 2 and leaves everything in place.
tryProgram:
  ClearErrors
  Delete "$INSTDIR\sousuo.exe"
  IfErrors 0 programGone
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "sousuo 正在运行，无法卸载。$\r$\n$\r$\n请先关闭 sousuo，然后点“重试”。" \
    /SD IDCANCEL IDRETRY tryProgram
  SetErrorLevel 2
  Abort "sousuo is running: nothing was removed"
programGone:
  Delete "$SMPROGRAMS\sousuo.lnk"
  ; The position file where the program keeps it when its own folder is not writable (a hidden
  ; file), with the temporary files of saves that a crash cut short.
  SetFileAttributes "$APPDATA\sousuo\peizhi.ini" NORMAL
  Delete "$APPDATA\sousuo\peizhi.ini"
  Delete "$APPDATA\sousuo\peizhi.ini.tmp*"
  RMDir "$APPDATA\sousuo"
  Delete "$INSTDIR\LICENSE.txt"
  ; The saved position (a hidden file) goes with the program, and so do the temporary files of
  ; saves that a crash cut short, which would keep the folder from going.
  SetFileAttributes "$INSTDIR\peizhi.ini" NORMAL
  Delete "$INSTDIR\peizhi.ini"
  Delete "$INSTDIR\peizhi.ini.tmp*"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The page mode and the local-machine lockdown of the results browser, which the program writes
  ; at each start; the values of other programs under the same keys stay.
  DeleteRegValue HKCU "${BROWSER_EMULATION_KEY}" "sousuo.exe"
  DeleteRegValue HKCU "${LOCKDOWN_KEY}" "sousuo.exe"
SectionEnd
