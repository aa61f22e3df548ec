/*
 * Turns file addresses into display lines and decides whether an address matches the premise a
 * user typed. FirstLine presents an address's first line as a sequence of characters without
 * building a string. This lets PremiseMatches test a view taken straight from the data file. The
 * AddressLines overload tests lines that LinesOf has already made, using the same first-line rule.
 */
#include "localdata/paf_address.h"

#include "common/text_case.h"

namespace kestro::localdata {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first line of an address ("Rose Cottage", "12 High Street" or "High Street") read a character
// at a time, without making it.
class FirstLine {
public:
    // The same choice as LinesOf: the building name alone, else "number street", else the street.
    explicit FirstLine(const PafAddressView& a) {
        if (!a.building.empty()) {
            head_ = a.building;
        } else if (a.number != 0) {
            // The number is written backwards from the buffer's end, after a trailing space: 12
            // fills "12 ", and head_ views those bytes of this object. Twelve bytes hold the ten
            // digits of the largest 32-bit number plus the space.
            std::size_t n = sizeof digits_;
            digits_[--n] = ' ';
            for (std::uint32_t v = a.number; v != 0; v /= 10) digits_[--n] = static_cast<char>('0' + v % 10);
            head_ = std::string_view(digits_ + n, sizeof digits_ - n);
            tail_ = a.street;
        } else {
            head_ = a.street;
        }
    }
    std::size_t size() const { return head_.size() + tail_.size(); }
    char operator[](std::size_t i) const { return i < head_.size() ? head_[i] : tail_[i - head_.size()]; }

private:
    char digits_[12] = {};
    std::string_view head_, tail_;
};

template <typename Text>
bool BeginsWithUpper(const Text& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (UpperAsciiChar(text[i]) != prefix[i]) return false;
    }
    return true;
}

// A first line begins with the premise; a number only as a whole ("1" not in "12 High Street").
template <typename Text>
bool FirstLineMatches(const Text& first, std::string_view premise) {
    // A premise ending in a digit must not run on into more digits: "1" against "12 HIGH STREET"
    // fails on the '2', while "1" against "1 HIGH STREET" matches on the space.
    return BeginsWithUpper(first, premise) &&
           (first.size() == premise.size() || first[premise.size()] == ' ' || !IsDigit(premise.back()));
}

}  // namespace

PafAddress ToAddress(const PafAddressView& v) {
    PafAddress a;
    a.organisation = v.organisation;
    a.building = v.building;
    a.number = v.number;
    a.street = v.street;
    a.locality = v.locality;
    a.town = v.town;
    a.county = v.county;
    a.postcode = v.postcode;
    return a;
}

PafAddressView ViewOf(const PafAddress& a) {
    return {a.organisation, a.building, a.number, a.street, a.locality, a.town, a.county, a.postcode};
}

bool PremiseMatches(const PafAddressView& a, std::string_view premise) {
    // The empty check comes first, because FirstLineMatches reads premise.back().
    return premise.empty() || FirstLineMatches(FirstLine(a), premise) || BeginsWithUpper(a.organisation, premise);
}

AddressLines LinesOf(const PafAddress& a) {
    AddressLines lines;
    lines.organisation = a.organisation;
    // Number 12 on High Street gives "12 High Street"; number 0 gives the street alone.
    const std::string numbered = a.number == 0 ? a.street : std::to_string(a.number) + " " + a.street;
    if (!a.building.empty()) {
        lines.line1 = a.building;
        lines.line2 = numbered;
        lines.line3 = a.locality;
    } else {
        lines.line1 = numbered;
        lines.line2 = a.locality;
    }
    lines.town = a.town;
    lines.county = a.county;
    lines.postcode = a.postcode;
    return lines;
}

std::string DisplayLine(const AddressLines& l) {
    std::string line;
    for (const std::string* part : {&l.organisation, &l.line1, &l.line2, &l.line3, &l.town, &l.postcode}) {
        if (part->empty()) continue;
        if (!line.empty()) line += ", ";
        line += *part;
    }
    return line;
}

bool PremiseMatches(const AddressLines& lines, std::string_view premise) {
    return premise.empty() || FirstLineMatches(lines.line1, premise) || BeginsWithUpper(lines.organisation, premise);
}

}  // namespace kestro::localdata
