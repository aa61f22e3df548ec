#pragma once
// Identifiers of the dialog for an account the user already has. Shared by the resource script and
// the C++ code, so only #define lines.
#define IDD_EXISTING_ACCOUNT 350
#define IDC_EA_NUMBER 3501    // the account number
#define IDC_EA_PASSWORD 3502
