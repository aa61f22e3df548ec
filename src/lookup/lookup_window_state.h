#pragma once
// What the lookup window shows. The core's flows change it; the window only renders it.
#include <string>
#include <vector>

#include "lookup/address_record.h"

namespace kestro {

// ThoroughfareEntry: Text1 of the address frame, where the building name or number is typed.
enum class FocusTarget { None, SearchBox, ResultsList, ThoroughfareEntry };

// Text colours of the labels; the window maps them to its own.
enum class LabelColour {
    Black,
    Red,            // RGB 255, 0, 0
    ButtonFace,     // the system's button-face colour: the text can't be seen on the window
    HighlightText,  // the system's highlighted-text colour
};

struct LookupWindowState {
    std::string Caption = "Startup";
    std::string txtFind;                // the search box
    std::vector<std::string> lstItems;  // the results list
    int SelectedRow = -1;
    std::string FindButtonCaption = "Find";  // Command6: "Find" when idle, "STOP" while searching
    std::string Label9;                       // credit status line
    bool Label9Visible = false;
    bool Label9Red = false;
    bool Label10Visible = false;       // test-data marker
    bool BuyCreditsVisible = false;    // Command4
    bool RowActionsEnabled = false;    // Command1, Command3, Command5
    FocusTarget Focus = FocusTarget::None;

    // The paste buttons: one button, or a row of two when the definition names a second
    // description.
    bool TwoPasteButtons = false;
    std::string PasteButtonCaption;   // the single button
    std::string PasteButton1Caption;  // the row of two
    std::string PasteButton2Caption;
    // The information label under the buttons.
    std::string InfoLabel;
    bool InfoLabelVisible = false;
    // The help label and the how-do-I-set-up button, for an application that has no definition.
    std::string HelpLabel;
    LabelColour HelpLabelColour = LabelColour::HighlightText;
    bool HelpLabelVisible = false;
    bool SetUpButtonVisible = true;
    bool ResultsFrameVisible = true;
    // The tips label (tips and the server's one-line notices).
    std::string TipsText;
    LabelColour TipsColour = LabelColour::ButtonFace;
    bool TipsUnderline = false;
    // The address frame of a single thoroughfare result (Frame3).
    bool ThoroughfareFrameVisible = false;
    // Menu entries the activation hides.
    bool UpdateListMenuVisible = true;
    bool DemoVideoMenuVisible = true;

    // The search.
    RecordIdTable RecordIds;       // the record id of every listed row, by row
    int ResultCount = 0;           // rows listed by the last search
    bool ListHasFocus = false;     // lstItems has the focus: the Find button selects the row
    bool StopRequested = false;    // the STOP button was pressed during a search
    bool FindButtonDefault = true; // Command6 is the default button (not while a search runs)
    bool Hourglass = false;        // the hourglass mouse pointer
    // The credit status line (Label9) beyond its text and colour.
    int Label9FontSize = 0;  // 0: as the window has it
    bool Label9Bold = false;
    // The page the tips label opens when clicked; empty when the label is no link. A link is drawn
    // blue (RGB 0, 0, 255) and underlined, whatever TipsColour says.
    std::string TipsLink;
    bool UpgradeMenuVisible = false;  // mnuUpgrade: the server offers a newer program
    bool MakerMenuVisible = true;     // mnuFalnor, the maker's home page: gone once back on the live server
    // The check marks of the Settings menu.
    bool ThoroughfareChecked = false;  // Thoroughfare search
    bool TestServerChecked = false;    // Use test server
    // What the address frame of a thoroughfare result hides while it shows.
    bool ResultsListVisible = true;  // lstItems
    bool Label1Visible = true;
    bool SearchBoxVisible = true;    // txtFind
    bool FindButtonVisible = true;   // Command6
    bool Command9Visible = true;
    // The address boxes (company, lines, town, county, postcode, country): the chosen address as the
    // delivery routes read it.
    AddressRecord AddressBoxes;
    // The caption of the search box's label (Label1(0)): holding "POST" it asks for a UK postcode,
    // otherwise for a ZIP code.
    std::string InputLabel = "Postcode";
    // The boxes of the thoroughfare frame: building (Text1(4)), house number (Text1(7), where the focus
    // goes) and street (Text1(8)), and the "|"-separated thoroughfare result the frame shows.
    std::string ThoroughfareBuilding;
    std::string ThoroughfareNumber;
    std::string ThoroughfareStreet;
    std::string PendingThoroughfareLine;
    // The row last delivered: -2 after a Find, -1 after an activation; selecting it again does nothing.
    int LastDeliveredRow = -1;
};

}  // namespace kestro
