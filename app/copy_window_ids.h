#pragma once
// Identifiers of the copy window (frmCopy) and the clipboard notice. Only #define lines.
#define IDD_COPY 400
#define IDC_CP_INPCOPYDATA 4001  // InpCopyData
#define IDC_CP_COMMAND1 4002     // Copy
#define IDD_CLIPNOTICE 410
#define IDC_CN_LABEL 4101
