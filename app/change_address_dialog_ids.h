#pragma once
// Identifiers of the change-e-mail-address dialog. Only #define lines.
#define IDD_CHANGE_ADDRESS 480
#define IDC_CA_CURRENT 4801  // the address the account has now
#define IDC_CA_NEW 4802
