; For whom the program is installed: the user who runs the installer (CurrentUser) or every user of
; the computer (AllUsers), from the command line (/CURRENTUSER, /ALLUSERS) or the first page.
; Sets $InstallMode, the shell folders' context (SetShellVarContext: $SMPROGRAMS, SHCTX) and the
; installation folder. The uninstaller reads the same options (its Apps & features entry names the
; mode) and /KEEPACCOUNT.

Var InstallMode        ; AllUsers or CurrentUser
Var IsAdmin            ; 1 when this process has administrator rights
Var ModeFromCommandLine
Var FolderFromCommandLine
Var KeepAccount        ; uninstaller: 1 keep License.xml, 0 remove it, empty: ask

!macro USE_INSTALL_MODE MODE
  StrCpy $InstallMode ${MODE}
  ${If} ${MODE} == AllUsers
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; The folder of an installation in the current mode: the one already installed there, else the
; default (Program Files for everyone, the user's local programs folder for one user).
!macro DEFAULT_INSTALL_FOLDER
  ReadRegStr $R9 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R9 != ""
    StrCpy $INSTDIR $R9
  ${ElseIf} $InstallMode == AllUsers
    StrCpy $INSTDIR "$PROGRAMFILES64\${FOLDER_NAME}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${FOLDER_NAME}"
  ${EndIf}
!macroend

; Starts this installer (or uninstaller) again with administrator rights for everyone's
; installation; the error flag is set when it could not be started (the user refused, say).
!macro RUN_ELEVATED PROGRAM PARAMETERS
  ClearErrors
  ExecShell "runas" "${PROGRAM}" "${PARAMETERS}"
!macroend

!macro READ_INSTALL_MODE UN
  ${GetParameters} $R0
  UserInfo::GetAccountType
  Pop $R1
  ${If} $R1 == "Admin"
    StrCpy $IsAdmin 1
  ${Else}
    StrCpy $IsAdmin 0
  ${EndIf}

  StrCpy $ModeFromCommandLine ""
  ClearErrors
  ${GetOptions} $R0 "/CURRENTUSER" $R2
  ${IfNot} ${Errors}
    StrCpy $ModeFromCommandLine CurrentUser
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R2
  ${IfNot} ${Errors}
    StrCpy $ModeFromCommandLine AllUsers
  ${EndIf}

  !if "${UN}" == ""
    ; /D=FOLDER sets $INSTDIR before .onInit; there is no default otherwise.
    StrCpy $FolderFromCommandLine $INSTDIR
    ${If} $ModeFromCommandLine != ""
      !insertmacro USE_INSTALL_MODE $ModeFromCommandLine
    ${Else}
      ; An earlier installation for everyone is upgraded as such; otherwise one for this user.
      SetShellVarContext all
      ReadRegStr $R2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
      ${If} $R2 != ""
        !insertmacro USE_INSTALL_MODE AllUsers
      ${Else}
        !insertmacro USE_INSTALL_MODE CurrentUser
      ${EndIf}
    ${EndIf}
  !else
    ; The entry in Apps & features names the mode; without it, the installation whose folder this is.
    ${If} $ModeFromCommandLine != ""
      !insertmacro USE_INSTALL_MODE $ModeFromCommandLine
    ${Else}
      SetShellVarContext all
      ReadRegStr $R2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
      ${If} $R2 == $INSTDIR
        !insertmacro USE_INSTALL_MODE AllUsers
      ${Else}
        !insertmacro USE_INSTALL_MODE CurrentUser
      ${EndIf}
    ${EndIf}
    ${If} ${Silent}
      StrCpy $KeepAccount 0
      ClearErrors
      ${GetOptions} $R0 "/KEEPACCOUNT" $R2
      ${IfNot} ${Errors}
        StrCpy $KeepAccount 1
      ${EndIf}
    ${Else}
      StrCpy $KeepAccount ""
    ${EndIf}
  !endif

  ; Everyone's installation needs administrator rights: asked for by starting an elevated copy,
  ; which a silent run does not do (it ends with ERROR_ELEVATION_REQUIRED).
  ${If} $InstallMode == AllUsers
  ${AndIf} $IsAdmin != 1
    ${If} ${Silent}
      SetErrorLevel ${EXIT_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    !if "${UN}" == ""
      ${If} $ModeFromCommandLine == AllUsers
        !insertmacro RUN_ELEVATED "$EXEPATH" "/ALLUSERS"
        ${If} ${Errors}
          MessageBox MB_OK|MB_ICONSTOP "Installing ${PRODUCT} for every user of this computer needs administrator rights."
          SetErrorLevel ${EXIT_ELEVATION_REQUIRED}
        ${EndIf}
        Quit
      ${EndIf}
      ; An earlier installation for everyone, found rather than asked for: the first page offers
      ; both again.
      !insertmacro USE_INSTALL_MODE CurrentUser
    !else
      !insertmacro RUN_ELEVATED "$INSTDIR\${UNINSTALLER}" "/ALLUSERS"
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "Removing ${PRODUCT} from every user of this computer needs administrator rights."
        SetErrorLevel ${EXIT_ELEVATION_REQUIRED}
      ${EndIf}
      Quit
    !endif
  ${EndIf}

  !if "${UN}" == ""
    ${If} $FolderFromCommandLine != ""
      StrCpy $INSTDIR $FolderFromCommandLine
    ${Else}
      !insertmacro DEFAULT_INSTALL_FOLDER
    ${EndIf}
  !endif
!macroend

; The first page: for whom. Skipped when the command line said.
Var ModePage
Var AllUsersButton
Var CurrentUserButton

Function InstallModePage
  ${If} $ModeFromCommandLine != ""
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom to install ${PRODUCT}."
  nsDialogs::Create 1018
  Pop $ModePage
  ${NSD_CreateLabel} 0 0 100% 20u "${PRODUCT} can be installed for you only, or for everyone who uses this computer."
  Pop $0
  ${NSD_CreateRadioButton} 10u 28u -10u 12u "Only for &me (no administrator rights needed)"
  Pop $CurrentUserButton
  ${NSD_CreateRadioButton} 10u 46u -10u 12u "For &everyone who uses this computer (needs administrator rights)"
  Pop $AllUsersButton
  ${NSD_CreateLabel} 10u 64u -10u 30u "For everyone it goes into Program Files; for you only into your own programs folder, $LOCALAPPDATA\Programs."
  Pop $0
  ${If} $InstallMode == AllUsers
    ${NSD_Check} $AllUsersButton
  ${Else}
    ${NSD_Check} $CurrentUserButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallModePageLeave
  ${NSD_GetState} $AllUsersButton $0
  ${If} $0 == ${BST_CHECKED}
    ${If} $IsAdmin != 1
      !insertmacro RUN_ELEVATED "$EXEPATH" "/ALLUSERS"
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONEXCLAMATION "Installing for everyone needs administrator rights. Choose 'Only for me', or ask your administrator."
        Abort
      ${EndIf}
      Quit
    ${EndIf}
    !insertmacro USE_INSTALL_MODE AllUsers
  ${Else}
    !insertmacro USE_INSTALL_MODE CurrentUser
  ${EndIf}
  ${If} $FolderFromCommandLine == ""
    !insertmacro DEFAULT_INSTALL_FOLDER
  ${EndIf}
FunctionEnd

; A folder that holds other things than an installation of ours is refused: the uninstaller removes
; the whole folder. Sets $R8 to 1 when the folder is empty, missing or ours.
Function InstallFolderIsOurs
  StrCpy $R8 1
  FindFirst $R6 $R7 "$INSTDIR\*"
  ${DoWhile} $R7 != ""
    ${If} $R7 != "."
    ${AndIf} $R7 != ".."
      StrCpy $R8 0
      ${ExitDo}
    ${EndIf}
    FindNext $R6 $R7
  ${Loop}
  FindClose $R6
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
  ${OrIf} ${FileExists} "$INSTDIR\License.xml"
    StrCpy $R8 1
  ${EndIf}
FunctionEnd

!define FOREIGN_FOLDER_TEXT "$INSTDIR already holds other files. Choose an empty folder, or the folder of an earlier installation."

Function VerifyInstallFolder
  Call InstallFolderIsOurs
  ${If} $R8 != 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "${FOREIGN_FOLDER_TEXT}"
    Abort
  ${EndIf}
FunctionEnd
