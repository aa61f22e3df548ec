#pragma once
// Identifiers of the definitions editor. Only #define lines.
#define IDD_DEFINITIONS_EDITOR 440
#define IDC_DE_SLOTS 4401        // the user slots and the downloaded definitions
#define IDC_DE_INFO 4402         // the window information of the last application
#define IDC_DE_COPY1 4403        // copy the chosen information into condition 1 (2, 3 follow)
#define IDC_DE_COPY2 4404
#define IDC_DE_COPY3 4405
#define IDC_DE_DESC 4406
#define IDC_DE_COND1_LABEL 4407  // each condition: what it tests, then its text
#define IDC_DE_COND1_TEXT 4408
#define IDC_DE_COND2_LABEL 4409
#define IDC_DE_COND2_TEXT 4410
#define IDC_DE_COND3_LABEL 4411
#define IDC_DE_COND3_TEXT 4412
#define IDC_DE_BUTTON1 4413      // the paste buttons' names
#define IDC_DE_BUTTON2 4414
#define IDC_DE_SPEED 4415
#define IDC_DE_START1 4416       // keys before and after the fields, for each paste button
#define IDC_DE_END1 4417
#define IDC_DE_START2 4418
#define IDC_DE_END2 4419
#define IDC_DE_FIELDS 4420       // the fields to type, one a line
#define IDC_DE_OPTION_FIRST 4421 // one check box per option letter, in their order (seven)
#define IDC_DE_TARGET 4430       // the user slot Copy puts a definition into
#define IDC_DE_COPYTO 4431
#define IDC_DE_SAVE 4432
#define IDC_DE_DELETE 4433
#define IDC_DE_SEND 4434
#define IDC_DE_TEST 4435
#define IDC_DE_TEST_LINES 4436   // what Test showed
#define IDC_DE_MESSAGE 4437      // what the last operation did or why it was refused
#define IDC_DE_ALLUPPER 4438     // program options: every field typed in upper case
#define IDC_DE_UPPER_FIRST 4439  // an upper-case box per address box (five)
#define IDC_DE_COUNTRY_UK 4445
#define IDC_DE_COUNTRY_US 4446
#define IDC_DE_SAVE_OPTIONS 4447
