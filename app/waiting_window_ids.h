#pragma once
// Identifiers of the waiting window (FrmSpalshFirst). Shared by the resource script and the C++
// code, so only #define lines.
#define IDD_WAITING 310
#define IDC_WAITING_TEXT 3101  // what start-up is doing
