#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4).
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

std::string EncodeBase64(std::string_view bytes);
// Nothing for a text that is not padded base64 of the standard alphabet (no blanks or line ends).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace kestro
