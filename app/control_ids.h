#pragma once
// Control, menu and dialog identifiers of the lookup window. Automation and the tests find controls by
// these. Shared by the resource script and the C++ code, so only #define lines.

#define IDD_MAIN 100
#define IDR_MAINMENU 101

#define IDC_TXTFIND 1001    // txtFind: the search box
#define IDC_COMMAND6 1002   // Command6: Find, or STOP while a lookup runs
#define IDC_LSTITEMS 1003   // lstItems: the results list
#define IDC_LABEL9 1004     // the credit status line
#define IDC_LABEL10 1005    // the test-data marker
#define IDC_COMMAND4 1006   // buy more credits
#define IDC_LABEL1 1007     // the search box's label
#define IDC_COMMAND9 1008   // advanced search
#define IDC_RESULTS 1009    // the frame around the results list
#define IDC_FRAME3 1010     // Frame3: the thoroughfare frame
#define IDC_TEXT1_4 1011    // Text1(4): building name in the thoroughfare frame
#define IDC_TEXT1_7 1012    // Text1(7): house number
#define IDC_TEXT1_8 1013    // Text1(8): street
#define IDC_ADDRESS 1014    // the frame around the address boxes
#define IDC_LABEL_BUILDING 1015
#define IDC_LABEL_NUMBER 1016
#define IDC_LABEL_STREET 1017
#define IDC_TXTCOMPANY 1020
#define IDC_TXTLINE1 1021
#define IDC_TXTLINE2 1022
#define IDC_TXTLINE3 1023
#define IDC_TXTTOWN 1024
#define IDC_TXTCOUNTY 1025
#define IDC_TXTPOSTCODE 1026
#define IDC_TXTCOUNTRY 1027
#define IDC_COMMAND1 1030   // the single paste button
#define IDC_COMMAND5 1031   // first of the two paste buttons
#define IDC_COMMAND3 1032   // second of the two paste buttons
#define IDC_INFO 1033       // the information label (how to paste)
#define IDC_HELPLABEL 1034  // "How do I set-up ...?" for an application that is not defined
#define IDC_SETUP 1035      // the how-do-I-set-up button
#define IDC_TIPS 1036       // Tips: the tip line, a link when it has one

#define IDM_HOTKEY 2001
#define IDM_THOROUGHFARE 2002
#define IDM_TESTSERVER 2003
#define IDM_CLOSE 2004
#define IDM_DEFINITIONS 2005
#define IDM_SETUPHELP 2010
#define IDM_VIDEO 2011
#define IDM_UPGRADE 2012
#define IDM_UPDATELISTS 2013
#define IDM_BUYCREDITS 2014
#define IDM_TROUBLESHOOTING 2015
#define IDM_CHANGEPASSWORD 2016
#define IDM_ABOUT 2017
#define IDM_UNINSTALL 2018
#define IDM_CHANGEADDRESS 2019
#define IDM_CHARGING 2020
// Entries that open a page of the static-page table (lookup_program.cpp maps each to its key).
#define IDM_PAGE_MANAGEACCOUNT 2030
#define IDM_PAGE_STATEMENT 2031
#define IDM_PAGE_USAGE 2032
#define IDM_PAGE_INSTALLANOTHER 2033
#define IDM_PAGE_INSTALLLAPTOP 2034
#define IDM_PAGE_WEBLOOKUP 2035
#define IDM_PAGE_MANUAL 2036
#define IDM_PAGE_FAQ 2037
#define IDM_PAGE_SEARCHOPTIONS 2038
#define IDM_PAGE_SUPPORTQ 2039
#define IDM_PAGE_SUGGESTAPP 2040
#define IDM_PAGE_REMOTESUPPORT 2041
#define IDM_PAGE_UPGRADES 2042
#define IDM_PAGE_HOME 2043
#define IDM_PAGE_TERMS 2044
#define IDM_PAGE_FIREWALL 2045

// Posted to the window by its DDE source: a client opened a conversation; a command waits.
#define WM_KESTRO_LINKOPEN (WM_APP + 1)
#define WM_KESTRO_LINKEXECUTE (WM_APP + 2)

#define KESTRO_MAIN_WINDOW_CLASS L"KestroLookupMain"
#define KESTRO_MAIN_WINDOW_CLASS_RC "KestroLookupMain"
