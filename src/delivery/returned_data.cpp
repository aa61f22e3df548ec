/*
 * Flattens an address into the bar-separated text that is handed over through the registry: the
 * eight address fields, then the extras in hand-over order. SaveReturnedData stores that text
 * under the returned-data setting.
 */
#include "delivery/returned_data.h"

#include <string_view>

#include "common/settings.h"

namespace kestro {
namespace {

// The extras in hand-over order (a different order from the record's).
constexpr const char* kHandOverExtras[] = {
    "PZ_mailsort",     "deliverypointsuffix", "nohouseholds",        "smallorg",
    "PZ_longitude_WGS84", "PZ_latitude_WGS84", "PZ_osreference",     "PZ_gridrefeast",
    "PZ_gridrefnorth", "PZ_NHS_code",         "PZ_NHS_region",       "PZ_country",
    "PZ_introductiondate", "PZ_county",       "PZ_district",         "PZ_ward",
    "PZ_gridstatus",   "PZ_wardstatus",       "PZ_GeoDistanceToHomePostcode",
};

// Looks the extra up by name in the record's name list; a name that is not in that list gives an
// empty value.
const std::string& Extra(const AddressRecord& a, std::string_view name) {
    for (std::size_t i = 0; i < kAddressRecordExtraNames.size(); ++i) {
        if (name == kAddressRecordExtraNames[i]) return a.extras[i];
    }
    static const std::string kNone;
    return kNone;
}

}  // namespace

std::string ReturnedDataText(const AddressRecord& a) {
    std::string text = a.organisation + '|' + a.line1 + '|' + a.line2 + '|' + a.line3 + '|' + a.town + '|' +
                       a.county + '|' + a.postcode + '|' + a.country;
    // Each extra adds a bar even when its value is empty, so every record gives the same number of
    // fields.
    for (const char* name : kHandOverExtras) text += '|' + Extra(a, name);
    return text;
}

bool SaveReturnedData(Registry& registry, const std::string& text) {
    return SaveSetting(registry, kReturnedDataSection, kReturnedDataKey, text);
}

}  // namespace kestro
