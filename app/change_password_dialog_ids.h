#pragma once
// Identifiers of the change-password dialog. Shared by the resource script and the C++ code, so
// only #define lines.
#define IDD_CHANGE_PASSWORD 360
#define IDC_CP_INTRO 3601     // why the dialog opened
#define IDC_CP_OLD 3602       // the current password
#define IDC_CP_NEW 3603
#define IDC_CP_CONFIRM 3604   // the new password again
