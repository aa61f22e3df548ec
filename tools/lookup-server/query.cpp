/*
 * Reads a request's query parameters. The constructor refuses any value with a control character
 * and files each pair twice: under its upper-cased key for case-blind lookups, and in arrival
 * order with its key as spelt. Number and NumberOr parse the Text lookup, while PlainNumber parses
 * the value after Plain unscrambles it with DecodeString; every parse goes through ParseInt.
 */
#include "query.h"

#include <cstdlib>
#include <string_view>

#include "refusal.h"
#include "search_text.h"
#include "server/scramble.h"

namespace kestro::lookup {

namespace {

// Accepts an optional minus followed only by digits, within 32 bits. The 11-character limit fits
// "-2147483648", and "2147483648" passes the digit check but fails the range check. An empty
// value, a lone "-" and a leading "+" are refused.
bool ParseInt(std::string_view text, std::int64_t& out) {
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    const long long v = std::strtoll(std::string(text).c_str(), nullptr, 10);
    if (v < -2147483648LL || v > 2147483647LL) return false;
    out = v;
    return true;
}

}  // namespace

Query::Query(const std::vector<std::pair<std::string, std::string>>& params) {
    for (const auto& [key, value] : params) {
        for (char c : value) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) throw Refusal(400, "The request holds characters that are not allowed.");
        }
        values_.emplace(UpperAscii(key), value);
        exact_.emplace_back(key, value);
    }
}

std::string Query::Text(const char* key) const {
    const auto it = values_.find(UpperAscii(key));
    return it == values_.end() ? std::string() : it->second;
}

std::int64_t Query::Number(const char* key) const {
    std::int64_t v = 0;
    if (!ParseInt(Text(key), v)) throw Refusal(400, std::string("The value of ") + key + " is not a number.");
    return v;
}

// A missing or malformed value gives fallback, where Number would refuse.
std::int64_t Query::NumberOr(const char* key, std::int64_t fallback) const {
    std::int64_t v = 0;
    return ParseInt(Text(key), v) ? v : fallback;
}

std::string Query::Plain(const char* key) const {
    const auto r = DecodeString(Text(key));
    if (!r.ok) throw Refusal(400, std::string("The value of ") + key + " could not be read.");
    return r.text;
}

std::int64_t Query::PlainNumber(const char* key) const {
    std::int64_t v = 0;
    if (!ParseInt(Plain(key), v)) throw Refusal(400, std::string("The value of ") + key + " is not a number.");
    return v;
}

// Keys are compared exactly here, so "co" does not find "CO". The first such key wins, and a
// missing one gives "" without decoding.
std::string Query::PlainExact(const char* key) const {
    for (const auto& [k, value] : exact_) {
        if (k != key) continue;
        const auto r = DecodeString(value);
        if (!r.ok) throw Refusal(400, std::string("The value of ") + key + " could not be read.");
        return r.text;
    }
    return "";
}

}  // namespace kestro::lookup
