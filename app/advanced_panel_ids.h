#pragma once
// Control identifiers of the advanced search panel, a child of the lookup window. Shared by the
// resource script and the C++ code, so only #define lines.

#define IDD_ADVANCED 420

#define IDC_ADV_ORGANISATION 4201     // the organisation
#define IDC_ADV_BUILDING 4202         // the building name or number
#define IDC_ADV_STREET 4203           // the street
#define IDC_ADV_TOWN 4204             // InpTownComb
#define IDC_ADV_COUNTY 4205           // InpCountiesComb
#define IDC_ADV_POSTCODEAREA 4206     // InpPostcodeComb
#define IDC_ADV_FIND 4207             // ADVSearchFindButton
#define IDC_ADV_CLOSE 4208            // back to the postcode search
#define IDC_ADV_LOADNEWLISTS 4209     // ADVSearchLoadNewLists
#define IDC_ADV_CRITERIA 4210         // CriteriaLabel: the summary of the criteria
#define IDC_ADV_TOPWARNING 4211       // the top warning label
#define IDC_ADV_BOTTOMWARNING 4212    // the bottom warning label
#define IDC_ADV_TREE 4213             // AdvResultsTree
#define IDC_ADV_LABEL_ORGANISATION 4220
#define IDC_ADV_LABEL_BUILDING 4221
#define IDC_ADV_LABEL_STREET 4222
#define IDC_ADV_LABEL_TOWN 4223
#define IDC_ADV_LABEL_COUNTY 4224
#define IDC_ADV_LABEL_POSTCODEAREA 4225
