#pragma once
// Identifiers of the hot-key dialog (frmHotKeyAssign). Only #define lines: the resource script reads them.
#define IDD_HOTKEY 200
#define IDC_HK_FRAME 2101
#define IDC_HK_SHIFT 2102     // Check1(0)
#define IDC_HK_CTRL 2103      // Check1(1)
#define IDC_HK_ALT 2104       // Check1(2)
#define IDC_HK_WIN 2105       // Check1(3)
#define IDC_HK_KEYLABEL 2106
#define IDC_HK_COMBO1 2107    // Combo1: the key list
#define IDC_HK_COMMAND1 2108  // accept
#define IDC_HK_COMMAND2 2109  // Reset
#define IDC_HK_NOTES 2110
