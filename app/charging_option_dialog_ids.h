#pragma once
// Identifiers of the charging-option window. Only #define lines.
#define IDD_CHARGING 510
#define IDC_CH_TEXT 5101    // the account's option and how to change it
#define IDC_CH_ONLINE 5102  // "Change on-line...": the account's page
