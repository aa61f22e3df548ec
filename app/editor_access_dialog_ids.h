#pragma once
// Identifiers of the definitions editor's access prompt. Shared by the resource script and the C++
// code, so only #define lines.
#define IDD_EDITOR_ACCESS 470
#define IDC_EDP_PROMPT 4701          // what to type, or why nobody can pass
#define IDC_EDP_PASSWORD_LABEL 4702
#define IDC_EDP_PASSWORD 4703
#define IDC_EDP_CONFIRM_LABEL 4704   // the second box: a first password only
#define IDC_EDP_CONFIRM 4705
#define IDC_EDP_MESSAGE 4706         // what the last OK found wrong
