#pragma once
// Identifiers of the account-opening dialog. Automation and the tests fill its fields by these.
// Shared by the resource script and the C++ code, so only #define lines.
#define IDD_NEW_ACCOUNT 340
#define IDC_NA_UK 3401              // service: UK postcodes
#define IDC_NA_US 3402              // service: US ZIP codes
#define IDC_NA_EMAIL 3403
#define IDC_NA_PASSWORD 3404
#define IDC_NA_CONFIRM 3405         // the password again
#define IDC_NA_CONTACT 3406
#define IDC_NA_COMPANY 3407
#define IDC_NA_LINE1 3408
#define IDC_NA_LINE2 3409
#define IDC_NA_LINE3 3410
#define IDC_NA_TOWN 3411
#define IDC_NA_COUNTY 3412          // the state for the US service
#define IDC_NA_POSTCODE 3413        // the ZIP code for the US service
#define IDC_NA_HOWHEARD 3414        // "How did you hear of us?"
#define IDC_NA_HTMLMAIL 3415        // "I can receive pretty e-mails, not simple text"
#define IDC_NA_EXISTING 3416        // "I already have an account..."
#define IDC_NA_CHARGE_CARD 3417     // charging option: credits bought on-line by card
#define IDC_NA_CHARGE_RESELLER 3418 // charging option: credits from a reseller
#define IDC_NA_TOWN_LABEL 3420      // the labels that change with the service
#define IDC_NA_COUNTY_LABEL 3421
#define IDC_NA_POSTCODE_LABEL 3422
