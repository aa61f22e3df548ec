/*
 * Wraps one LocalAddressComponent behind the program's three local-data interfaces. Create must
 * run first. Until then every query gives an empty or false result, and the problem and error
 * texts say the component has not been created. After that each call goes straight to the
 * component, and its result fields are read back right after it.
 */
#include "shell/local_address_data.h"

#include "common/files.h"

namespace kestro {

namespace {
const char kNotCreated[] = "The local address-data component has not been created.";
}  // namespace

LocalAddressData::LocalAddressData(localdata::LocalAddressComponent::FileMapper mapper, FileSystem& files)
    : mapper_(std::move(mapper)), files_(files) {}

// Always succeeds. Calling it again replaces the component, dropping its data path and results.
// The existence check holds this object, so files_ must outlive the component.
bool LocalAddressData::Create() {
    component_ = std::make_unique<localdata::LocalAddressComponent>(
        mapper_, [this](const std::string& path) { return FileExists(files_, path); });
    return true;
}

void LocalAddressData::LMSetDataPath(const std::string& folder) {
    if (component_) component_->LMSetDataPath(folder);
}

std::string LocalAddressData::DataProblem() const {
    if (!component_) return kNotCreated;
    // An empty text means the data is ready; the component's own problem text is asked for only
    // when it is not.
    return component_->DataReady() ? std::string() : component_->DataProblem();
}

bool LocalAddressData::GetThoroughfareAddressRecord(const std::string& text) {
    return component_ && component_->GetThoroughfareAddressRecord(text);
}

bool LocalAddressData::GetFullAddressToList(const std::string& text) {
    return component_ && component_->GetFullAddressToList(text);
}

std::string LocalAddressData::GetFullAddressLineForSelection() {
    return component_ ? component_->GetFullAddressLineForSelection() : std::string();
}

// Seven fields only: the organisation is left out here, while GetFullAddressRecord copies it.
LocalAddressFields LocalAddressData::Address() const {
    if (!component_) return {};
    const auto& c = *component_;
    return {c.Address_Line1, c.Address_Line2,    c.Address_Line3,  c.Address_Town,
            c.Address_County, c.Address_Postcode, c.Address_Country};
}

std::string LocalAddressData::General_credits_display_text() const {
    return component_ ? component_->General_credits_display_text : std::string();
}

std::string LocalAddressData::General_errormessage() const {
    return component_ ? component_->General_errormessage : kNotCreated;
}

LocalRecord LocalAddressData::GetFullAddressRecord(int row) {
    LocalRecord record;
    if (!component_) {
        record.errorMessage = kNotCreated;
        return record;
    }
    localdata::LocalAddressComponent& c = *component_;
    record.found = c.GetFullAddressRecord(row);
    // A failed fetch still carries the component's credits text and error message, with the
    // address left empty.
    if (!record.found) {
        record.creditsText = c.General_credits_display_text;
        record.errorMessage = c.General_errormessage;
        return record;
    }
    record.address.organisation = c.Address_Organisation;
    record.address.line1 = c.Address_Line1;
    record.address.line2 = c.Address_Line2;
    record.address.line3 = c.Address_Line3;
    record.address.town = c.Address_Town;
    record.address.county = c.Address_County;
    record.address.postcode = c.Address_Postcode;
    record.address.country = c.Address_Country;
    return record;
}

}  // namespace kestro
