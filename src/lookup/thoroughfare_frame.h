#pragma once
// The address frame (Frame3) that shows a single thoroughfare result in place of the results list:
// the user completes it with the building name or number.
#include <string>

#include "lookup/lookup_window_state.h"

namespace kestro {

// Shows the thoroughfare line (fields separated by "|": line 1, line 2, line 3, town, county,
// postcode, then the country when the line carries one) in the frame; countryName fills the
// country box when the line has no country field. The focus goes to the frame's entry box.
void DisplayThoroughfareData(LookupWindowState& window, const std::string& id, const std::string& line,
                             const std::string& countryName);
// Back to the results list (the window is called up again).
void DisplayThoroughfareReset(LookupWindowState& window);

}  // namespace kestro
