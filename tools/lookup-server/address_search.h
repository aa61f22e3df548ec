#pragma once
// The address queries of the lookup server over one connection: searches, full records, the advanced
// search and the lookup lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localdata/paf_address.h"
#include "search_text.h"
#include "sqlite_db.h"

namespace kestro::lookup {

// The most rows one search lists: the client keeps the ids of at most 2501 rows.
inline constexpr int kMaxRows = 2500;

// One address, as the records and the display lines are made from it: its lines (organisation,
// line 1 to 3, town, county, postcode) laid out as the local address data lays them out.
struct Address : localdata::AddressLines {
    std::string id;  // decimal for UK addresses, "US" and a decimal for US addresses
    bool us = false;
    std::string country;
    std::int64_t postcodeId = 0;  // UK only: the unit, for the extra fields
    std::string street, locality; // UK only: the thoroughfare
};

// The line the client lists for an address.
inline std::string DisplayLine(const Address& a) { return localdata::DisplayLine(a); }

// The addresses of one postcode whose premises begin with premise (the text after the comma); all
// of them when none does (a house name mistyped still lists the street).
std::vector<Address> FilterPremise(std::vector<Address> rows, const std::string& premise);

// A UK address of the lookup server from its parts; house number 0 for none.
Address UkAddress(localdata::PafAddress parts, std::int64_t id, std::int64_t postcodeId);
// The thoroughfare row of a postcode unit (its street, locality, town, county and postcode): the
// street and locality as lines 1 and 2, the id "T" and the unit's.
Address ThoroughfareAddress(localdata::PafAddress place, std::int64_t postcodeId);

// The addresses a search finds (at most kMaxRows). us: words are looked up in the US addresses.
// wordIndex false: UK words are looked for by reading the tables rather than through the word index
// (the same rows, slowly; to check the index against).
std::vector<Address> Search(Connection& db, const SearchText& search, bool us, bool wordIndex = true);
// Whether the word index can look for at least one of the words of a UK words search: one that holds
// letters or digits before any "*" and is not a number. Without one, a search would read every
// address.
bool IndexCanLookFor(const std::vector<std::string>& words);
// The thoroughfare of a UK postcode ("" fields when unknown); false when the postcode is unknown.
std::optional<Address> Thoroughfare(Connection& db, const std::string& postcode);
std::optional<Address> FindAddress(Connection& db, const std::string& id);

struct AdvancedCriteria {
    std::string company, house, street, town, county, postcodeArea;
};
struct AdvancedItem {
    bool heading = false;
    std::string text, id;
};
// Headings (one per street) and address lines; count is the number of address lines.
std::vector<AdvancedItem> AdvancedSearch(Connection& db, const AdvancedCriteria& criteria, int& count,
                                         bool wordIndex = true);

struct LookupLists {
    std::string areas, towns, counties;  // comma-separated
};
LookupLists ReadLookupLists(Connection& db);

}  // namespace kestro::lookup
