; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by scripts/windows.sh with makensis. Defined on its command line:
; VERSION (x.y.z), OUTFILE, ICON, and FILES and UNFILES, the lists of what the portable folder
; holds (File and SetOutPath lines, Delete and RMDir lines) written by the same script.
; Per machine into Program Files, or per user without administrator rights; the mode is
; remembered for the uninstaller, which removes the program and never the user's data (kq.ini
; in %APPDATA%\zorvat, the journal in %LOCALAPPDATA%\zorvat).
; A 64-bit installer for a 64-bit program: Program Files and the registry without redirection.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define NAME "Zorvat"
!define PUBLISHER "Zorvat"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define START_FOLDER "$SMPROGRAMS\${NAME}"
!define D_NAME "Zorvat D (rozdílová verze)"
!define Q_NAME "Zorvat Q (verze se čtyřmi mezičasy)"
!define D_COMMENT "Čte časomíru a ukazuje časy na LED tabuli (rozdílová verze)"
!define Q_COMMENT "Čte časomíru a ukazuje časy na LED tabuli (verze se čtyřmi mezičasy)"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"

; Administrators are asked to elevate and may still choose a per-user copy; other users get
; the per-user one without being asked.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Instalace programu ${NAME} vyžaduje práva správce."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Instalace programu ${NAME} vyžaduje práva správce."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Váš účet nemá práva nainstalovat program ${NAME} pro všechny uživatele počítače."
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileDescription" "Instalace programu ${NAME} ${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_CZECH} "LegalCopyright" "© 2026 Zorvat developers, GPL-3.0-or-later"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Program" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    ; The program keeps kq.ini in %APPDATA%\zorvat when it finds this file beside itself.
    FileOpen $0 "$INSTDIR\installed.txt" w
    FileWrite $0 "Program nainstalovaný instalátorem: nastavení kq.ini je v %APPDATA%\zorvat.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcuts start in the program's folder, where the sounds are.
    CreateDirectory "${START_FOLDER}"
    CreateShortCut "${START_FOLDER}\${D_NAME}.lnk" "$INSTDIR\zorvat-d.exe" "" \
        "$INSTDIR\zorvat-d.exe" 0 SW_SHOWNORMAL "" "${D_COMMENT}"
    CreateShortCut "${START_FOLDER}\${Q_NAME}.lnk" "$INSTDIR\zorvat-q.exe" "" \
        "$INSTDIR\zorvat-q.exe" 0 SW_SHOWNORMAL "" "${Q_COMMENT}"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorvat-d.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Zástupci na ploše" SecDesktop
    SetOutPath "$INSTDIR"
    CreateShortCut "$DESKTOP\${D_NAME}.lnk" "$INSTDIR\zorvat-d.exe" "" \
        "$INSTDIR\zorvat-d.exe" 0 SW_SHOWNORMAL "" "${D_COMMENT}"
    CreateShortCut "$DESKTOP\${Q_NAME}.lnk" "$INSTDIR\zorvat-q.exe" "" \
        "$INSTDIR\zorvat-q.exe" 0 SW_SHOWNORMAL "" "${Q_COMMENT}"
SectionEnd

; Only what the installer put there: a kq.ini or anything else the user left in the folder
; stays, and so does the folder then.
Section "Uninstall"
    Delete "$DESKTOP\${D_NAME}.lnk"
    Delete "$DESKTOP\${Q_NAME}.lnk"
    Delete "${START_FOLDER}\${D_NAME}.lnk"
    Delete "${START_FOLDER}\${Q_NAME}.lnk"
    RMDir "${START_FOLDER}"
    !include "${UNFILES}"
    Delete "$INSTDIR\installed.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
