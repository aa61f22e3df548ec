#pragma once
// Identifiers of the splash window. Shared by the resource script and the C++ code, so only
// #define lines.
#define IDD_SPLASH 320
#define IDC_SPLASH_PRODUCT 3201  // the product name, in a large font
#define IDC_SPLASH_VERSION 3202  // "  V3.01.00"
