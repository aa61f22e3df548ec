#pragma once
// The criteria check of the advanced-search panel: the warnings, the summary of what will be
// searched for, and whether Find may run.
#include <string>

#include "advsearch/advanced_panel_state.h"
#include "advsearch/kestro_postcode.h"

namespace kestro {

// The panel's inputs, in the order of their indexes.
enum class AdvancedInput { Organisation, Building, Street, Town, County, PostcodeArea };

inline constexpr const char* kEnterSomeCriteria = "Enter some criteria!";
inline constexpr const char* kSelectOneOfThese = "Select one of these!";

// Adds one field's line to the summary: the value's words in upper case, each word without "*" in
// the exact list and each with "*" in the prefix list ('BATH','ROAD'); the line is the display
// name, "=" and the exact list, " starts with " and the prefix list (each part only when its list is
// not empty). A line is appended (after the joiner, unless the summary is still empty) with a line
// break; a value without words adds nothing.
void buildSummary(const std::string& value, const std::string& displayName, std::string& summary,
                  const std::string& joiner);

// The whole summary of the criteria, field by field.
std::string CriteriaSummary(const AdvancedCriteria& criteria);

// Run when the user leaves any input of the panel: hides both warnings; "Enter some criteria!"
// (top) when organisation, building and street are all empty, "Select one of these!" (bottom) when
// town, county and postcode area are; the summary in CriteriaLabel; Find enabled only without
// either warning.
void OneLostFocus(const AdvancedCriteria& criteria, AdvancedPanelState& panel);

// Leaving the organisation or street input: one or two characters, not counting the "*" wildcards,
// are too few and warn in the top label; an empty input passes. The criteria check runs first, so
// that its hiding of the warnings doesn't take the length warning away as soon as it shows.
void Inp_LostFocus(AdvancedInput input, const AdvancedCriteria& criteria, AdvancedPanelState& panel);

}  // namespace kestro
