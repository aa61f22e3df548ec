#pragma once
// Control identifiers of the lookup window. Automation and the tests find controls by these.
enum ControlId : int {
    IDC_TXTFIND = 1001,   // txtFind: the search box
    IDC_COMMAND6 = 1002,  // Command6: the Find button
    IDC_LSTITEMS = 1003,  // lstItems: the results list
    IDC_LABEL9 = 1004,    // credit status line
    IDC_LABEL10 = 1005,   // test-data marker
    IDC_COMMAND4 = 1006,  // buy more credits
};

#define KESTRO_MAIN_WINDOW_CLASS L"KestroLookupMain"
