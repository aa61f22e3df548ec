; Ends the running program of this user session before its files are replaced or removed. It is
; single-instance and resident behind a hidden main window of its own class; its own way out asks
; the user to confirm, so the process that owns that window is ended (System is one of the plug-ins
; makensis ships with).

!macro STOP_PROGRAM
  StrCpy $R5 0
  ${Do}
    FindWindow $R0 "${MAIN_WINDOW_CLASS}"
    ${If} $R0 == 0
      ${ExitDo}
    ${EndIf}
    DetailPrint "Ending the running ${PRODUCT}"
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R1)'
    ; SYNCHRONIZE | PROCESS_TERMINATE
    System::Call 'kernel32::OpenProcess(i 0x00100001, i 0, i R1) p .R2'
    ${If} $R2 != 0
      System::Call 'kernel32::TerminateProcess(p R2, i 0)'
      System::Call 'kernel32::WaitForSingleObject(p R2, i 5000)'
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
    IntOp $R5 $R5 + 1
    ${If} $R5 >= 20
      DetailPrint "Could not end the running ${PRODUCT}"
      ${ExitDo}
    ${EndIf}
    Sleep 250
  ${Loop}
!macroend

Function StopProgram
  !insertmacro STOP_PROGRAM
FunctionEnd

Function un.StopProgram
  !insertmacro STOP_PROGRAM
FunctionEnd
