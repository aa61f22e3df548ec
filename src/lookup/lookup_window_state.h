#pragma once
// What the lookup window shows. The core's flows change it; the window only renders it.
#include <string>
#include <vector>

#include "lookup/address_record.h"

namespace kestro {

enum class FocusTarget { None, SearchBox, ResultsList };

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

    // The caption of the search box's label (Label1(0)): holding "POST" it asks for a UK postcode,
    // otherwise for a ZIP code.
    std::string InputLabel = "Postcode";
    // The record id of every listed row, by row.
    RecordIdTable RecordIds;
    // The address boxes: the chosen address as the delivery routes read it.
    AddressRecord Address;
    // The boxes of the thoroughfare frame: building (Text1(4)), house number (Text1(7)) and street
    // (Text1(8)), and the "|"-separated thoroughfare result the frame shows.
    std::string ThoroughfareBuilding;
    std::string ThoroughfareNumber;
    std::string ThoroughfareStreet;
    std::string PendingThoroughfareLine;
    // The row last delivered: -2 after a Find, -1 after an activation; selecting it again does nothing.
    int LastDeliveredRow = -1;
    // The hourglass pointer while a record is fetched.
    bool BusyPointer = false;
};

}  // namespace kestro
