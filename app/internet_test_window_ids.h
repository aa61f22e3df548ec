#pragma once
// Identifiers of the internet access test window. Shared by the resource script and the C++ code,
// so only #define lines.
#define IDD_INTERNET_TEST 330
#define IDC_IT_LABEL1 3301  // the four lines of explanation
#define IDC_IT_LABEL2 3302
#define IDC_IT_LABEL3 3303
#define IDC_IT_LABEL4 3304
#define IDC_IT_STATUS 3305  // how the test went
#define IDC_IT_TEST 3306    // the test button
