#pragma once
// The full record of a listed row from the local address-data component of a local-data
// installation.
#include <string>

#include "lookup/address_record.h"

namespace kestro {

struct LocalRecord {
    bool found = false;
    AddressRecord address;     // the component's Address_ properties, country included
    std::string creditsText;   // General_credits_display_text, when not found
    std::string errorMessage;  // General_errormessage, when not found
};

class LocalRecordSource {
public:
    virtual ~LocalRecordSource() = default;
    // GetFullAddressRecord for the row of the results list (from 0).
    virtual LocalRecord GetFullAddressRecord(int row) = 0;
};

}  // namespace kestro
