#include "lookup/thoroughfare_frame.h"

#include <vector>

namespace kestro {

namespace {

// The "|"-separated fields of a thoroughfare line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

}  // namespace

void DisplayThoroughfareData(LookupWindowState& w, const std::string& id, const std::string& line,
                             const std::string& countryName) {
    w.ResultsListVisible = false;
    w.Label1Visible = false;
    w.SearchBoxVisible = false;
    w.FindButtonVisible = false;
    w.Command9Visible = false;
    w.ThoroughfareFrameVisible = true;
    const std::vector<std::string> f = Fields(line);
    const auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    AddressRecord& a = w.AddressBoxes;
    a = AddressRecord{};
    a.id = id;
    a.line1 = field(0);
    a.line2 = field(1);
    a.line3 = field(2);
    a.town = field(3);
    a.county = field(4);
    a.postcode = field(5);
    a.country = f.size() > 6 ? f[6] : countryName;
    w.ThoroughfareNumber.clear();
    w.ThoroughfareBuilding.clear();
    // The frame's street box shows the thoroughfare's street, so that the number typed before it
    // makes the first address line ("12" and "High Street" give "12 High Street").
    w.ThoroughfareStreet = a.line1;
    w.Focus = FocusTarget::ThoroughfareEntry;
}

void DisplayThoroughfareReset(LookupWindowState& w) {
    w.ResultsListVisible = true;
    w.Label1Visible = true;
    w.SearchBoxVisible = true;
    w.FindButtonVisible = true;
    w.ThoroughfareFrameVisible = false;
}

}  // namespace kestro
