#include "address_search.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "name_tables.h"

namespace kestro::lookup {

namespace {

const char kUkSelect[] =
    "SELECT a.id, a.number, a.building, a.organisation, p.street, p.locality, p.town, p.county, p.postcode, p.id "
    "FROM postcodes p JOIN addresses a ON a.id BETWEEN p.first_address AND p.first_address + p.address_count - 1 ";

const char kUsSelect[] =
    "SELECT u.id, u.number, u.street, u.organisation, c.name, c.state, u.zip5, u.zip4 "
    "FROM us_addresses u JOIN us_cities c ON c.id = u.city_id ";

Address UkFromRow(const Statement& s) {
    localdata::PafAddress parts;
    parts.number = s.IsNull(1) ? 0 : static_cast<std::uint32_t>(s.Int(1));
    parts.building = s.Text(2);
    parts.organisation = s.Text(3);
    parts.street = s.Text(4);
    parts.locality = s.Text(5);
    parts.town = s.Text(6);
    parts.county = s.Text(7);
    parts.postcode = s.Text(8);
    return UkAddress(std::move(parts), s.Int(0), s.Int(9));
}

Address UsFromRow(const Statement& s) {
    Address a;
    a.us = true;
    a.id = "US" + std::to_string(s.Int(0));
    a.line1 = std::to_string(s.Int(1)) + " " + s.Text(2);
    a.organisation = s.Text(3);
    a.town = s.Text(4);
    a.county = s.Text(5);
    a.postcode = s.Text(6) + "-" + s.Text(7);
    a.country = "United States";
    return a;
}

std::vector<Address> Collect(Statement& s, bool us) {
    std::vector<Address> rows;
    rows.reserve(40);  // a postcode unit's addresses without growing
    while (s.Step()) rows.push_back(us ? UsFromRow(s) : UkFromRow(s));
    s.Reset();
    return rows;
}

// A LIKE pattern that holds the text literally.
std::string EscapeLike(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The pattern for one word within a blank-framed, upper-case text: a word that begins with it, or with
// a "*" in it, a word that fits it with any text in place of each "*".
std::string WordPattern(const std::string& word, bool prefix) {
    std::string escaped = EscapeLike(word);
    bool wildcard = false;
    std::string pattern = "% ";
    for (char c : escaped) {
        if (c == '*') {
            pattern += '%';
            wildcard = true;
        } else {
            pattern += c;
        }
    }
    pattern += (prefix || wildcard) ? "%" : " %";
    return pattern;
}

// The UK addresses of the postcode units the word index finds for ?1, in postcode order (the index's
// rowids are the units' places in that order and it lists them rising; no ORDER BY, which would sort
// every match before the row limit applies).
const char kUkIndexedSelect[] =
    "SELECT a.id, a.number, a.building, a.organisation, p.street, p.locality, p.town, p.county, p.postcode, p.id "
    "FROM unit_words JOIN unit_order o ON o.rank = unit_words.rowid JOIN postcodes p ON p.id = o.postcode_id "
    "JOIN addresses a ON a.id BETWEEN p.first_address AND p.first_address + p.address_count - 1 "
    "WHERE unit_words MATCH ?1 ";

// One query for the words: each word must begin a word of the texts that hay_for gives for it. With a
// match expression for the word index, only the units it finds are read (the words are still checked
// against the texts, which the index only approximates); without one, all units in postcode order.
std::vector<Address> WordsQuery(Connection& db, const std::string& match, const std::vector<std::string>& words,
                                const std::function<const char*(const std::string&)>& hayFor, bool us) {
    const bool indexed = !match.empty();
    const int first = indexed ? 2 : 1;
    std::string sql = indexed ? std::string(kUkIndexedSelect) : std::string(us ? kUsSelect : kUkSelect) + "WHERE 1 ";
    for (size_t i = 0; i < words.size(); ++i)
        sql += std::string("AND ") + hayFor(words[i]) + " LIKE ?" + std::to_string(i + first) + " ESCAPE '\\' ";
    // No ORDER BY: the scan runs in postcode order and stops at the row limit.
    sql += "LIMIT " + std::to_string(kMaxRows);
    Statement s(db.Handle(), sql);
    if (indexed) s.Bind(1, match);
    for (size_t i = 0; i < words.size(); ++i) s.Bind(static_cast<int>(i + first), WordPattern(words[i], true));
    return Collect(s, us);
}

bool IsNumber(const std::string& word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of a word the word index can look for: its letters and digits up to the first "*", which
// must begin one of the index's words wherever the word matches. "" when the index can't help: a word
// that starts with "*", holds other characters (the index splits texts at them), or is a number
// (house numbers are not in the index).
std::string IndexPrefix(const std::string& word) {
    const std::string prefix = word.substr(0, word.find('*'));
    const bool plain = std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    return plain && !IsNumber(prefix) ? prefix : std::string();
}

// The word index's query for the words that it can look for, each a prefix within column (or within
// any column when column is null); "" when it can look for none of them. Only letters and digits get
// into it, so the quoting can't be broken.
std::string MatchExpression(const std::vector<std::string>& words, const char* column) {
    std::string match;
    for (const auto& w : words) {
        const std::string prefix = IndexPrefix(w);
        if (prefix.empty()) continue;
        if (!match.empty()) match += " AND ";
        if (column) match += std::string(column) + " : ";
        match += "\"" + prefix + "\"*";
    }
    return match;
}

std::vector<Address> SearchWords(Connection& db, std::vector<std::string> words, bool us, bool wordIndex) {
    if (words.size() > 8) words.resize(8);
    if (us) {
        return WordsQuery(db, "", words, [](const std::string&) {
            return "(' ' || u.number || ' ' || upper(u.street) || ' ' || upper(c.name) || ' ' || "
                   "upper(coalesce(u.organisation, '')) || ' ')";
        }, true);
    }
    const char* premise = "(' ' || coalesce(a.number, '') || ' ' || upper(coalesce(a.building, '')) || ' ')";
    const char* thoroughfare = "(' ' || upper(p.street) || ' ' || upper(p.locality) || ' ' || upper(p.town) || ' ' || "
                               "p.postcode || ' ')";
    const char* everything = "(' ' || coalesce(a.number, '') || ' ' || upper(p.street) || ' ' || upper(p.locality) || "
                             "' ' || upper(p.town) || ' ' || upper(coalesce(a.organisation, '')) || ' ' || "
                             "upper(coalesce(a.building, '')) || ' ')";
    // Words of a street, locality or town (house numbers apart) are looked for first, so that a street
    // lists its addresses rather than those of organisations named after it; only when that finds
    // nothing are organisations and house names searched as well.
    const bool anyName = std::any_of(words.begin(), words.end(), [](const std::string& w) { return !IsNumber(w); });
    if (anyName) {
        auto rows = WordsQuery(db, wordIndex ? MatchExpression(words, "thoroughfare") : "", words, [&](const std::string& w) {
            return IsNumber(w) ? premise : thoroughfare;
        }, false);
        if (!rows.empty()) return rows;
    }
    return WordsQuery(db, wordIndex ? MatchExpression(words, nullptr) : "", words, [&](const std::string&) { return everything; }, false);
}

}  // namespace

bool IndexCanLookFor(const std::vector<std::string>& words) {
    return !MatchExpression(words, nullptr).empty();
}

Address UkAddress(localdata::PafAddress parts, std::int64_t id, std::int64_t postcodeId) {
    Address a;
    static_cast<localdata::AddressLines&>(a) = localdata::LinesOf(parts);
    a.id = std::to_string(id);
    a.postcodeId = postcodeId;
    a.street = std::move(parts.street);
    a.locality = std::move(parts.locality);
    a.country = "United Kingdom";
    return a;
}

Address ThoroughfareAddress(localdata::PafAddress place, std::int64_t postcodeId) {
    Address a;
    a.line1 = place.street;
    a.line2 = place.locality;
    a.town = std::move(place.town);
    a.county = std::move(place.county);
    a.postcode = std::move(place.postcode);
    a.postcodeId = postcodeId;
    a.street = std::move(place.street);
    a.locality = std::move(place.locality);
    a.id = "T" + std::to_string(postcodeId);
    a.country = "United Kingdom";
    return a;
}

std::vector<Address> FilterPremise(std::vector<Address> rows, const std::string& premise) {
    return localdata::FilterPremise(std::move(rows), premise,
                                    [](const Address& a) -> const localdata::AddressLines& { return a; });
}

std::vector<Address> Search(Connection& db, const SearchText& search, bool us, bool wordIndex) {
    switch (search.kind) {
    case SearchKind::Empty:
        return {};
    case SearchKind::UkPostcode: {
        static const std::string sql = std::string(kUkSelect) + "WHERE p.postcode = ?1 ORDER BY a.id";
        auto& s = db.Prepare(sql.c_str());
        s.Bind(1, search.code);
        return FilterPremise(Collect(s, false), search.premise);
    }
    case SearchKind::UkSector:
    case SearchKind::UkOutward: {
        // "CB1" covers "CB1 ..." and "CB1 2" covers "CB1 2..": a blank or digit sorts below '!' + 1.
        static const std::string sql = std::string(kUkSelect) +
                                       "WHERE p.postcode >= ?1 AND p.postcode < ?2 ORDER BY p.postcode, a.id LIMIT " +
                                       std::to_string(kMaxRows);
        const std::string from = search.kind == SearchKind::UkOutward ? search.code + " " : search.code;
        std::string to = from;
        to.back() = static_cast<char>(to.back() + 1);
        auto& s = db.Prepare(sql.c_str());
        s.Bind(1, from).Bind(2, to);
        return Collect(s, false);
    }
    case SearchKind::UsZip: {
        static const std::string sql = std::string(kUsSelect) +
                                       "WHERE u.zip5 = ?1 AND (?2 = '' OR u.zip4 = ?2) ORDER BY u.zip4, u.id LIMIT " +
                                       std::to_string(kMaxRows);
        auto& s = db.Prepare(sql.c_str());
        s.Bind(1, search.code).Bind(2, search.zip4);
        return Collect(s, true);
    }
    case SearchKind::Words:
        return SearchWords(db, search.words, us, wordIndex);
    }
    return {};
}

std::optional<Address> Thoroughfare(Connection& db, const std::string& postcode) {
    auto& s = db.Prepare(
        "SELECT p.street, p.locality, p.town, p.county, p.postcode, p.id FROM postcodes p WHERE p.postcode = ?1");
    s.Bind(1, postcode);
    if (!s.Step()) return std::nullopt;
    localdata::PafAddress place;
    place.street = s.Text(0);
    place.locality = s.Text(1);
    place.town = s.Text(2);
    place.county = s.Text(3);
    place.postcode = s.Text(4);
    const std::int64_t postcodeId = s.Int(5);
    s.Reset();
    return ThoroughfareAddress(std::move(place), postcodeId);
}

std::optional<Address> FindAddress(Connection& db, const std::string& id) {
    const bool us = id.size() > 2 && id.compare(0, 2, "US") == 0;
    const std::string digits = us ? id.substr(2) : id;
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int64_t n = std::strtoll(digits.c_str(), nullptr, 10);
    if (us) {
        static const std::string sql = std::string(kUsSelect) + "WHERE u.id = ?1";
        auto& s = db.Prepare(sql.c_str());
        s.Bind(1, n);
        auto rows = Collect(s, true);
        if (rows.empty()) return std::nullopt;
        return rows.front();
    }
    static const std::string sql =
        "SELECT a.id, a.number, a.building, a.organisation, p.street, p.locality, p.town, p.county, p.postcode, p.id "
        "FROM addresses a JOIN postcodes p ON p.id = a.postcode_id WHERE a.id = ?1";
    auto& s = db.Prepare(sql.c_str());
    s.Bind(1, n);
    auto rows = Collect(s, false);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<AdvancedItem> AdvancedSearch(Connection& db, const AdvancedCriteria& c, int& count, bool wordIndex) {
    // The word index finds the units whose street, locality and town, or whose organisations and house
    // names, hold the criteria's words (each as a prefix), so that a street in a town reads those
    // units only instead of every postcode; the criteria below still decide. Without a word the index
    // can look for (house numbers, a county or a postcode area alone) the postcodes are scanned, the
    // area by its range of the postcode index. Indexed, the rows come in postcode order.
    std::string match;
    const auto addMatch = [&](const std::string& text, const char* column) {
        if (!wordIndex) return;
        const std::string m = MatchExpression(SplitWords(UpperAscii(text)), column);
        if (!m.empty()) match += (match.empty() ? "" : " AND ") + m;
    };
    addMatch(c.street, "thoroughfare");
    addMatch(c.town, "thoroughfare");
    addMatch(c.company, "premises");
    addMatch(c.house, "premises");
    std::string sql = match.empty() ? std::string(kUkSelect) + "WHERE 1 " : std::string(kUkIndexedSelect);
    std::vector<std::string> values;
    if (!match.empty()) values.push_back(match);
    auto addWords = [&](const std::string& text, const char* hay) {
        const auto words = SplitWords(UpperAscii(text));
        for (size_t i = 0; i < words.size() && i < 8; ++i) {
            values.push_back(WordPattern(words[i], false));
            sql += std::string("AND ") + hay + " LIKE ?" + std::to_string(values.size()) + " ESCAPE '\\' ";
        }
    };
    addWords(c.company, "(' ' || upper(coalesce(a.organisation, '')) || ' ')");
    addWords(c.house, "(' ' || coalesce(a.number, '') || ' ' || upper(coalesce(a.building, '')) || ' ')");
    addWords(c.street, "(' ' || upper(p.street) || ' ' || upper(p.locality) || ' ')");
    if (!c.town.empty()) {
        values.push_back(UpperAscii(c.town));
        sql += "AND upper(p.town) = ?" + std::to_string(values.size()) + " ";
    }
    if (!c.county.empty()) {
        values.push_back(UpperAscii(c.county));
        sql += "AND upper(p.county) = ?" + std::to_string(values.size()) + " ";
    }
    if (!c.postcodeArea.empty()) {
        // An area is letters only; its postcodes go on with a digit.
        values.push_back(UpperAscii(c.postcodeArea) + "0");
        sql += "AND p.postcode >= ?" + std::to_string(values.size()) + " ";
        values.push_back(UpperAscii(c.postcodeArea) + ":");
        sql += "AND p.postcode < ?" + std::to_string(values.size()) + " ";
    }
    sql += (match.empty() ? "ORDER BY a.id LIMIT " : "LIMIT ") + std::to_string(kMaxRows);
    Statement s(db.Handle(), sql);
    for (size_t i = 0; i < values.size(); ++i) s.Bind(static_cast<int>(i + 1), values[i]);
    const auto rows = Collect(s, false);
    std::vector<AdvancedItem> items;
    std::string lastHeading;
    for (const auto& a : rows) {
        std::string heading = a.street;
        if (!a.locality.empty()) heading += ", " + a.locality;
        heading += ", " + a.town + " " + a.postcode.substr(0, a.postcode.find(' '));
        if (heading != lastHeading) {
            items.push_back({true, heading, ""});
            lastHeading = heading;
        }
        std::string line = a.line1;
        if (!a.organisation.empty()) line = a.organisation + ", " + line;
        items.push_back({false, line + ", " + a.postcode, a.id});
    }
    count = static_cast<int>(rows.size());
    return items;
}

LookupLists ReadLookupLists(Connection& db) {
    LookupLists lists;
    std::vector<std::string> areas;
    for (const auto& area : kPostcodeAreas) areas.push_back(area.code);
    std::sort(areas.begin(), areas.end());
    for (const auto& a : areas) lists.areas += (lists.areas.empty() ? "" : ",") + a;
    auto& towns = db.Prepare("SELECT DISTINCT name FROM towns ORDER BY name");
    while (towns.Step()) lists.towns += (lists.towns.empty() ? "" : ",") + towns.Text(0);
    towns.Reset();
    auto& counties = db.Prepare("SELECT DISTINCT county FROM towns ORDER BY county");
    while (counties.Step()) lists.counties += (lists.counties.empty() ? "" : ",") + counties.Text(0);
    counties.Reset();
    return lists;
}

}  // namespace kestro::lookup
