/*
 * Builds the nineteen rows shown for the test postcode. Nine numbered sample addresses come first,
 * then the ten address shapes in the order they are listed.
 */
#include "lookup/test_data.h"

namespace kestro {

std::vector<std::string> TestSearchRows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= 9; ++i) {
        rows.push_back(std::to_string(i) + " Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    }
    const char* const shapes[] = {
        "Line 1 Town ZZ99 4IU",
        "Line 1 Line 2 Town ZZ99 4IU",
        "Line 1 Line 2 Line 3 Town ZZ99 4IU",
        "Line 1 Line 2 Town County ZZ99 4IU",
        "Line 1 Line 2 Line 3 Town County ZZ99 4IU",
        "Company Name Line 1 Town Postcode",
        "Company Name Line 1 Line 2 Town Postcode",
        "Company Name Line 1 Line 2 Line 3 Town Postcode",
        "Company Name Line 1 Line 2 Town County Postcode",
        "Company Name Line 1 Line 2 Line 3 Town County Postcode",
    };
    // Each shape becomes a row of its own, after the nine numbered rows.
    for (const char* s : shapes) rows.emplace_back(s);
    return rows;
}

}  // namespace kestro
