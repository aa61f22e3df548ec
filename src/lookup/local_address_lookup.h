#pragma once
// What the Find button needs of the local address-data component: the two searches, the rows of a
// full-address search and the fields of a thoroughfare address. The component itself lies outside
// the program.
#include <string>

namespace kestro {

// The address the component found last.
struct LocalAddressFields {
    std::string Address_Line1;
    std::string Address_Line2;
    std::string Address_Line3;
    std::string Address_Town;
    std::string Address_County;
    std::string Address_Postcode;
    std::string Address_Country;
};

class LocalAddressLookup {
public:
    virtual ~LocalAddressLookup() = default;
    // True when one thoroughfare address was found (then in Address()).
    virtual bool GetThoroughfareAddressRecord(const std::string& text) = 0;
    // True when the search ran; its rows then wait for GetFullAddressLineForSelection.
    virtual bool GetFullAddressToList(const std::string& text) = 0;
    // The next row's display line; empty after the last row.
    virtual std::string GetFullAddressLineForSelection() = 0;
    virtual LocalAddressFields Address() const = 0;
    // The status text shown after "Local Data : ..." and as the first line of an error.
    virtual std::string General_credits_display_text() const = 0;
    // Empty when nothing went wrong.
    virtual std::string General_errormessage() const = 0;
};

}  // namespace kestro
