#pragma once
// Identifiers of the about box. Only #define lines.
#define IDD_ABOUT 500
#define IDC_AB_TEXT 5001  // the version, the account, the server, the data mode and the licences
