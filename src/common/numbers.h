#pragma once
// Numbers that arrive as text (server replies, account and definition files, definition strings)
// and numbers written as text into requests and reports. Parsed and formatted by hand or with the
// "C" conventions, so that the locale's decimal separator plays no part.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// A whole number: blanks around it, an optional sign, digits and an optional decimal part (rounded
// half to even, as the conversion of the original runtime does). Nothing when the text is empty, is
// not such a number, or lies outside [minimum, maximum].
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t minimum, std::int64_t maximum);
std::optional<std::int32_t> WholeNumber32(std::string_view text);
std::optional<std::int16_t> WholeNumber16(std::string_view text);

// A yes/no option stored as text (registry values, HotKey.xml): "True" or "False" in any case, or a
// number (blanks or TABs around it, an optional sign, digits and an optional decimal part), any
// value but 0 being yes. Anything else, the empty text among it, is no.
bool BooleanValue(std::string_view text);

// The value of the leading number: leading blanks skipped, an optional sign, the digits up to the
// first other character; 0 when there are none. Clamped to 32 bits.
std::int32_t LeadingNumber32(std::string_view text);

// A decimal number after dropping every character but digits, "." and "-" (so "1,234.5" reads
// 1234.5); 0 when what is left is not a number.
double CleanNumber(std::string_view text);

// A number formatted "##0.0000": at least one digit before the point, exactly four after.
std::string FormatVersion(double value);

// The numeric value at the start of a text, as the definition files and strings hold numbers:
// leading blanks are skipped, then an optional sign, digits and a decimal part; 0 when none.
double NumericValue(std::string_view text);

// The shortest decimal text of a number (3.01, 2.0702, 12), as requests and reports write numbers.
std::string ShortestDecimal(double value);

// A count with a comma between each three digits ("1,750,000"), as the status texts show counts.
std::string WithThousands(std::uint64_t n);

}  // namespace kestro
