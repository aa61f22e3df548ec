#pragma once
// The local address-data component: what a local-data installation searches instead of the lookup
// server. It reads the two data files of the installation folder, PAF_FULL.dat (every address) and
// PAF_THOURGHFARE.dat (one thoroughfare per postcode), and answers in the component's terms: a search
// whose rows are then read one display line at a time, the full record of a listed row, a
// thoroughfare, and the Address_ and General_ texts the callers read after each call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localdata/paf_reader.h"

namespace kestro::localdata {

inline constexpr const char* kFullDataFile = "PAF_FULL.dat";
inline constexpr const char* kThoroughfareDataFile = "PAF_THOURGHFARE.dat";

class LocalAddressComponent {
public:
    // How a data file is mapped (the operating system's memory map, or one of the tests).
    using FileMapper = std::function<std::unique_ptr<MappedFile>()>;
    using FileExists = std::function<bool(const std::string& path)>;
    LocalAddressComponent(FileMapper mapper, FileExists exists);

    // Opens the data files of the folder that it holds; a file that is there but refused (cut off,
    // damaged, of another version) is not searched, and DataProblem() says why.
    void LMSetDataPath(const std::string& folder);
    // True when at least one data file opened and none was refused; otherwise DataProblem() names the
    // file and what is wrong with it.
    bool DataReady() const { return problem_.empty() && (full_->IsOpen() || thoroughfare_->IsOpen()); }
    const std::string& DataProblem() const { return problem_; }

    // The thoroughfare of the postcode the text begins with; false (with an empty error when the
    // postcode is simply unknown) when there is none.
    bool GetThoroughfareAddressRecord(const std::string& text);
    // Runs a search of the full addresses (a postcode with an optional ", house number or name", a
    // sector or an outward code); true when it ran, its rows then waiting to be read.
    bool GetFullAddressToList(const std::string& text);
    // The next row's display line; empty after the last row.
    std::string GetFullAddressLineForSelection();
    // The record of a row of the last search, counting from 0 in the order the lines were read.
    bool GetFullAddressRecord(int row);

    // The address of the last successful call.
    std::string Address_Organisation, Address_Line1, Address_Line2, Address_Line3, Address_Town, Address_County,
        Address_Postcode, Address_Country;
    // The status the window shows after "Local Data : ..." and as the first line of an error.
    std::string General_credits_display_text;
    // What went wrong in the last call; empty when nothing did.
    std::string General_errormessage;

private:
    void Fill(const PafAddress& a);
    void ClearAddress();

    FileMapper mapper_;
    FileExists exists_;
    std::unique_ptr<PafReader> full_;
    std::unique_ptr<PafReader> thoroughfare_;
    std::string problem_;
    std::vector<PafAddress> rows_;
    std::size_t nextRow_ = 0;
};

}  // namespace kestro::localdata
