/*
 * Adds the extra fields of one address to a reply. Every value that is not copied from the address
 * itself is computed from postcodeId with modular arithmetic, so all addresses sharing a postcode
 * unit get the same values. The country comes from the letters that open the postcode, and the
 * county, district and ward come from the address's own county and town.
 */
#include "extra_fields.h"

#include <cstdio>
#include <string>

namespace kestro::lookup {

namespace {

// The country of the United Kingdom (or the Crown dependency) a postcode area lies in.
std::string CountryOfArea(const std::string& postcode) {
    // Collects the capital letters that open the postcode: "G12 8QQ" gives "G" and "EH1 1YZ" gives
    // "EH". A postcode starting with a lowercase letter or a digit gives an empty area.
    std::string area;
    for (char c : postcode) {
        if (c < 'A' || c > 'Z') break;
        area += c;
    }
    static const char* const scotland[] = {"AB", "DD", "DG", "EH", "FK", "G", "HS", "IV", "KA", "KW", "KY",
                                           "ML", "PA", "PH", "TD", "ZE"};
    static const char* const wales[] = {"CF", "LD", "LL", "NP", "SA"};
    for (const char* s : scotland)
        if (area == s) return "Scotland";
    for (const char* w : wales)
        if (area == w) return "Wales";
    if (area == "BT") return "Northern Ireland";
    if (area == "GY") return "Guernsey";
    if (area == "JE") return "Jersey";
    if (area == "IM") return "Isle of Man";
    // Any area not listed above, the empty one included, is reported as England.
    return "England";
}

}  // namespace

void AddExtras(Xml& xml, const Address& a) {
    // Derived from the unit so that they stay the same for every address of a postcode.
    const std::int64_t n = a.postcodeId;
    // Latitude falls in [50, 58.5) and longitude in [-5.5, 1.7). For n = 100, lat = 50 + 100/7919
    // × 8.5 ≈ 50.107338, and lon = -5.5 + 3100/6007 × 7.2 ≈ -1.78.
    const double lat = 50.0 + static_cast<double>(n % 7919) / 7919.0 * 8.5;
    const double lon = -5.5 + static_cast<double>((n * 31) % 6007) / 6007.0 * 7.2;
    char buf[32];
    // A digit from 1 to 9 followed by a letter. For n = 100 this is 1 + 1 = 2 and 'A' + 22 = 'W',
    // giving "2W".
    xml.Add("deliverypointsuffix", std::to_string(1 + n % 9) + static_cast<char>('A' + n % 26));
    std::snprintf(buf, sizeof buf, "%.6f", lat);
    xml.Add("PZ_latitude_WGS84", buf);
    std::snprintf(buf, sizeof buf, "%.6f", lon);
    xml.Add("PZ_longitude_WGS84", buf);
    // 10000 + n % 90000 always has five digits, from 10000 to 99999.
    std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(10000 + n % 90000));
    xml.Add("PZ_mailsort", buf);
    xml.Add("nohouseholds", "1");
    xml.Add("smallorg", a.organisation.empty() ? "N" : "Y");
    xml.Add("PZ_country", CountryOfArea(a.postcode));
    xml.Add("PZ_county", a.county);
    xml.Add("PZ_district", a.town);
    // A year from 1980 to 2019 followed by "01".
    xml.Add("PZ_introductiondate", std::to_string(1980 + n % 40) + "01");
    std::snprintf(buf, sizeof buf, "Q%02lld", static_cast<long long>(n % 40));
    xml.Add("PZ_NHS_code", buf);
    std::snprintf(buf, sizeof buf, "Y%02lld", static_cast<long long>(n % 10));
    xml.Add("PZ_NHS_region", buf);
    // Easting ranges from 100000 to 649999 and northing from 20000 to 969999. For n = 100 they are
    // 113100 and 37300.
    const long long east = 100000 + (n * 131) % 550000;
    const long long north = 20000 + (n * 173) % 950000;
    xml.Add("PZ_gridrefeast", std::to_string(east));
    xml.Add("PZ_gridrefnorth", std::to_string(north));
    // Uses the last five digits of each value, so n = 100 gives "SU1310037300".
    std::snprintf(buf, sizeof buf, "SU%05lld%05lld", east % 100000, north % 100000);
    xml.Add("PZ_osreference", buf);
    xml.Add("PZ_ward", a.town + " Central");
    xml.Add("PZ_gridstatus", "1");
    xml.Add("PZ_wardstatus", "1");
    xml.Add("PZ_GeoDistanceToHomePostcode", "0");
}

}  // namespace kestro::lookup
