#pragma once
// Numbers in server replies and account files, which arrive as text.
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

// The value of the leading number: leading blanks skipped, an optional sign, the digits up to the
// first other character; 0 when there are none. Clamped to 32 bits.
std::int32_t LeadingNumber32(std::string_view text);

// A decimal number after dropping every character but digits, "." and "-" (so "1,234.5" reads
// 1234.5); 0 when what is left is not a number.
double CleanNumber(std::string_view text);

// A number formatted "##0.0000": at least one digit before the point, exactly four after.
std::string FormatVersion(double value);

}  // namespace kestro
