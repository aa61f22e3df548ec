#pragma once
// The local address-data component as the program uses it: created once at start-up, it answers
// start-up (LocalData), the Find button's local branch (LocalAddressLookup) and the selection's
// fetch of a listed row (LocalRecordSource) from the same open data files.
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "delivery/local_record.h"
#include "localdata/local_component.h"
#include "lookup/local_address_lookup.h"
#include "platform/local_data.h"

namespace kestro {

class LocalAddressData : public LocalData, public LocalAddressLookup, public LocalRecordSource {
public:
    // mapper maps a data file (the operating system's memory map, or a test's); files tells which
    // data files are there.
    LocalAddressData(localdata::LocalAddressComponent::FileMapper mapper, FileSystem& files);

    bool Create() override;
    void LMSetDataPath(const std::string& folder) override;
    std::string DataProblem() const override;

    bool GetThoroughfareAddressRecord(const std::string& text) override;
    bool GetFullAddressToList(const std::string& text) override;
    std::string GetFullAddressLineForSelection() override;
    LocalAddressFields Address() const override;
    std::string General_credits_display_text() const override;
    std::string General_errormessage() const override;

    LocalRecord GetFullAddressRecord(int row) override;

private:
    localdata::LocalAddressComponent::FileMapper mapper_;
    FileSystem& files_;
    std::unique_ptr<localdata::LocalAddressComponent> component_;  // from Create() on
};

}  // namespace kestro
