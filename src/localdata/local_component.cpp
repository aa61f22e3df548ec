/*
 * Holds two PafReader objects, one per data file, both made unopened through the mapper at
 * construction so that neither pointer is null. LMSetDataPath replaces and opens them and sets the
 * problem and status texts. Each search call clears General_errormessage, then fills the Address_
 * fields or the row list. GetFullAddressToList stores rows that GetFullAddressLineForSelection
 * hands out in order and GetFullAddressRecord picks by index.
 */
#include "localdata/local_component.h"

#include "common/numbers.h"

namespace kestro::localdata {

namespace {

const char kCountry[] = "United Kingdom";

// A file of the folder, joined with the separator the folder is written with ("C:\Kestro" on
// Windows, "/srv/kestro" on the native tools and tests).
std::string PathIn(const std::string& folder, const char* name) {
    // An empty folder gives the bare file name; a folder that already ends in a separator takes
    // the name directly: "C:\Kestro\" gives "C:\Kestro\PAF_FULL.dat".
    if (folder.empty()) return name;
    // The backslash is used unless the folder holds a slash and no backslash: "/srv/kestro" gives
    // "/srv/kestro/PAF_FULL.dat".
    const char separator = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/' : '\\';
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name : folder + separator + name;
}

}  // namespace

LocalAddressComponent::LocalAddressComponent(FileMapper mapper, FileExists exists)
    : mapper_(std::move(mapper)),
      exists_(std::move(exists)),
      full_(std::make_unique<PafReader>(mapper_())),
      thoroughfare_(std::make_unique<PafReader>(mapper_())) {}

void LocalAddressComponent::LMSetDataPath(const std::string& folder) {
    // Readers afresh: a file of an earlier folder is no longer searched.
    full_ = std::make_unique<PafReader>(mapper_());
    thoroughfare_ = std::make_unique<PafReader>(mapper_());
    problem_.clear();
    rows_.clear();
    nextRow_ = 0;
    const std::string fullPath = PathIn(folder, kFullDataFile);
    const std::string thoroughfarePath = PathIn(folder, kThoroughfareDataFile);
    // A missing file is simply not searched (an installation may hold only one of the two); one that
    // is there and refused is reported.
    const bool fullThere = exists_(fullPath), thoroughfareThere = exists_(thoroughfarePath);
    if (fullThere && !full_->Open(fullPath, PafKind::Full)) problem_ = full_->Error();
    // When both files are refused, the full file's error is the one kept.
    if (thoroughfareThere && !thoroughfare_->Open(thoroughfarePath, PafKind::Thoroughfare) && problem_.empty()) {
        problem_ = thoroughfare_->Error();
    }
    if (!fullThere && !thoroughfareThere) problem_ = "Neither " + fullPath + " nor " + thoroughfarePath + " is there.";
    // Shows the full file's address count when that file opened, else the thoroughfare file's
    // postcode count, else nothing.
    General_credits_display_text =
        full_->IsOpen() ? "(" + WithThousands(full_->AddressCount()) + " addresses)"
                       : thoroughfare_->IsOpen() ? "(" + WithThousands(thoroughfare_->EntryCount()) + " postcodes)" : "";
}

void LocalAddressComponent::ClearAddress() {
    for (std::string* s : {&Address_Organisation, &Address_Line1, &Address_Line2, &Address_Line3, &Address_Town,
                           &Address_County, &Address_Postcode, &Address_Country}) {
        s->clear();
    }
}

void LocalAddressComponent::Fill(const PafAddress& a) {
    const AddressLines lines = LinesOf(a);
    Address_Organisation = lines.organisation;
    Address_Line1 = lines.line1;
    Address_Line2 = lines.line2;
    Address_Line3 = lines.line3;
    Address_Town = lines.town;
    Address_County = lines.county;
    Address_Postcode = lines.postcode;
    Address_Country = kCountry;
}

bool LocalAddressComponent::GetThoroughfareAddressRecord(const std::string& text) {
    General_errormessage.clear();
    ClearAddress();
    if (!thoroughfare_->IsOpen()) {
        // The reader's own error, when it has one, tells why the file is not open.
        General_errormessage = thoroughfare_->Error().empty() ? "No thoroughfare data is open." : thoroughfare_->Error();
        return false;
    }
    const std::optional<PafAddress> found = thoroughfare_->FindThoroughfare(text);
    if (!found) return false;  // an unknown postcode: nothing to say but "Nothing found"
    // Only street-level fields are set; organisation and Address_Line3 stay empty from
    // ClearAddress.
    Address_Line1 = found->street;
    Address_Line2 = found->locality;
    Address_Town = found->town;
    Address_County = found->county;
    Address_Postcode = found->postcode;
    Address_Country = kCountry;
    return true;
}

bool LocalAddressComponent::GetFullAddressToList(const std::string& text) {
    General_errormessage.clear();
    // The cursor goes back to the first row, so the display lines follow the new search's rows; a
    // call that fails leaves no rows.
    rows_.clear();
    nextRow_ = 0;
    if (!full_->IsOpen()) {
        General_errormessage = full_->Error().empty() ? "No full address data is open." : full_->Error();
        return false;
    }
    rows_ = full_->Search(text);
    return true;
}

std::string LocalAddressComponent::GetFullAddressLineForSelection() {
    // The n-th line read here is row n - 1 for GetFullAddressRecord.
    if (nextRow_ >= rows_.size()) return {};
    return DisplayLine(rows_[nextRow_++]);
}

bool LocalAddressComponent::GetFullAddressRecord(int row) {
    General_errormessage.clear();
    ClearAddress();
    // The negative check comes first, so a negative row is never cast to a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        General_errormessage = "Row " + std::to_string(row) + " is not a row of the last search.";
        return false;
    }
    Fill(rows_[static_cast<std::size_t>(row)]);
    return true;
}

}  // namespace kestro::localdata
