; The Windows installer of Kestro Postcode Lookup, built on Linux by makensis (./dev package, or the
; "installer" target of the Windows build tree), which passes:
;   VERSION      the program's version (3.1.0)
;   PROGRAM_EXE  the program's file name (KestroLookup30100.exe)
;   BIN_DIR      the folder of the built executables
;   SOURCE_DIR   the source tree (definitions and documents)
;   OUTFILE      the installer to write
;
; Installed for the user who runs it (no administrator rights; under the local application-data
; folder, the registry values in that user's own keys) or for every user (Program Files, elevated,
; the machine's keys; each user's program then writes its files in that user's own
; $LOCALAPPDATA\Kestro Postcode Lookup), chosen on the first page or on the command line:
;   /S /CURRENTUSER, /S /ALLUSERS       silent installation (/D=FOLDER, last, for another folder)
; The uninstaller takes /S, and /KEEPACCOUNT to keep the account file License.xml when silent (it
; asks otherwise).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"
ManifestSupportedOS all
; Per-user installations need no rights; a per-machine one starts an elevated copy of the installer.
RequestExecutionLevel user

!include LogicLib.nsh
!include FileFunc.nsh
!include MUI2.nsh
!include nsDialogs.nsh

!define PRODUCT "Kestro Postcode Lookup"
!define PUBLISHER "Kestro"
; Also the name of each user's own folder of an installation for everyone (the program's
; kUserDataFolderName).
!define FOLDER_NAME "Kestro Postcode Lookup"
; The program's own values: PATH and InstVer are read by its start-up (the user's key first, then the
; machine's, which it reads in the 32-bit registry view).
!define QUORVEL_KEY "SOFTWARE\Quorvel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KestroPostcodeLookup"
!define SETTINGS_KEY "Software\VB and VBA Program Settings\KestroLookup"
!define SETTINGS_PARENT_KEY "Software\VB and VBA Program Settings"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Kestro Postcode Lookup"
; The resident program's hidden main window (one per user session: the program is single-instance).
!define MAIN_WINDOW_CLASS "KestroLookupMain"
!define UNINSTALLER "Uninstall.exe"
; ERROR_ELEVATION_REQUIRED: a silent per-machine run without administrator rights.
!define EXIT_ELEVATION_REQUIRED 740

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!include "install_mode.nsh"
!include "stop_program.nsh"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
Page custom InstallModePage InstallModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE VerifyInstallFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Desktop ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) ${PUBLISHER}"

Function .onInit
  !insertmacro READ_INSTALL_MODE ""
FunctionEnd

Function un.onInit
  !insertmacro READ_INSTALL_MODE "un."
FunctionEnd

Section "Install"
  SetDetailsPrint both
  ; The folder page checked it already; a silent installation's /D is checked here.
  Call InstallFolderIsOurs
  ${If} $R8 != 1
    DetailPrint "${FOREIGN_FOLDER_TEXT}"
    SetErrorLevel 2
    Abort
  ${EndIf}
  Call StopProgram

  SetOutPath "$INSTDIR"
  File "${BIN_DIR}/${PROGRAM_EXE}"
  File "${BIN_DIR}/kestro-tool.exe"
  !if /FileExists "${BIN_DIR}/Manager.exe"
    File "${BIN_DIR}/Manager.exe"
  !endif
  ; The definitions the program starts with; it replaces them with the server's newer ones, which an
  ; upgrade keeps unless this file is newer.
  SetOverwrite ifnewer
  File "/oname=Definitions.xml" "${SOURCE_DIR}/data/definitions.xml"
  SetOverwrite on
  SetOutPath "$INSTDIR\Docs"
  File "/oname=README.md" "${SOURCE_DIR}/README.md"
  File "${SOURCE_DIR}/docs/*.md"
  File "${SOURCE_DIR}/docs/*.csv"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_EXE}"

  ${If} $InstallMode == AllUsers
    ; Only administrators may change the program folder: every user runs what lies there and reads
    ; its definitions. Each user's program writes its own files in that user's local application-data
    ; folder instead. Earlier versions let the Users group change this folder; resetting every entry
    ; to the rights it inherits from Program Files takes that grant away on an upgrade.
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$INSTDIR" /reset /T /Q'
    Pop $0
    ${If} $0 != 0
      DetailPrint "Could not reset the rights on the files of $INSTDIR ($0)"
    ${EndIf}
    SetRegView 32
    WriteRegStr HKLM "${QUORVEL_KEY}" "PATH" "$INSTDIR"
    WriteRegStr HKLM "${QUORVEL_KEY}" "InstVer" "2"
    SetRegView 64
  ${Else}
    WriteRegStr HKCU "${QUORVEL_KEY}" "PATH" "$INSTDIR"
    WriteRegStr HKCU "${QUORVEL_KEY}" "InstVer" "2"
  ${EndIf}

  ; Apps & features (SHCTX: the machine's key for everyone, the user's own otherwise).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${If} $InstallMode == AllUsers
    StrCpy $0 "/ALLUSERS"
  ${Else}
    StrCpy $0 "/CURRENTUSER"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S $0'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  IntFmt $1 "0x%08X" $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
  SetDetailsPrint both
  Call un.StopProgram

  ${If} $KeepAccount == ""
    StrCpy $KeepAccount 0
    ${If} ${FileExists} "$INSTDIR\License.xml"
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
        "Keep your account (License.xml) in $INSTDIR?$\r$\n$\r$\nA new installation in the same folder then uses it without asking you to sign in again." \
        /SD IDNO IDNO +2
      StrCpy $KeepAccount 1
    ${EndIf}
  ${EndIf}

  ; Everything in the folder, the program's own files too (logs, settings, user definitions, lookup
  ; lists), but the account when it is kept.
  ${If} $KeepAccount == 1
    FindFirst $0 $1 "$INSTDIR\*"
    ${DoWhile} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
      ${AndIf} $1 != "License.xml"
        ${If} ${FileExists} "$INSTDIR\$1\*.*"
          RMDir /r /REBOOTOK "$INSTDIR\$1"
        ${Else}
          Delete /REBOOTOK "$INSTDIR\$1"
        ${EndIf}
      ${EndIf}
      FindNext $0 $1
    ${Loop}
    FindClose $0
  ${Else}
    RMDir /r /REBOOTOK "$INSTDIR"
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; An installation for everyone: the files the program wrote for the user who removes it (other
  ; users' own folders stay, as their settings do), but the account when it is kept.
  ${If} $InstallMode == AllUsers
    SetShellVarContext current
    StrCpy $1 "$LOCALAPPDATA\${FOLDER_NAME}"
    SetShellVarContext all
    ${If} $KeepAccount == 1
      FindFirst $0 $2 "$1\*"
      ${DoWhile} $2 != ""
        ${If} $2 != "."
        ${AndIf} $2 != ".."
        ${AndIf} $2 != "License.xml"
          Delete "$1\$2"
        ${EndIf}
        FindNext $0 $2
      ${Loop}
      FindClose $0
      RMDir "$1"
    ${Else}
      RMDir /r "$1"
    ${EndIf}
  ${EndIf}

  ${If} $InstallMode == AllUsers
    SetRegView 32
    DeleteRegKey HKLM "${QUORVEL_KEY}"
    SetRegView 64
    ; The user's own values, unless they belong to an installation of the user's own.
    ReadRegStr $0 HKCU "${QUORVEL_KEY}" "PATH"
    ${If} $0 == ""
      DeleteRegKey HKCU "${QUORVEL_KEY}"
    ${EndIf}
  ${Else}
    DeleteRegKey HKCU "${QUORVEL_KEY}"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; What the program keeps for the user who uninstalls: its settings and its start at logon.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT_KEY}"
SectionEnd
