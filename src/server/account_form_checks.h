#pragma once
// What the account forms accept before anything goes to the lookup server: the shape of an e-mail
// address, a postcode or a ZIP code, and the characters a value may hold.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/uk_postcode.h"

namespace kestro {

// How a form's button ends: done (the dialog closes), or not, with the field to put the focus in
// (the form's None when the server refused and the user may simply try again).
template <typename Field>
struct FormStep {
    bool done = false;
    Field focus{};
};

// A new password is at least this long.
inline constexpr std::size_t kMinimumPasswordLength = 6;
// The most characters an account field takes (the windows limit their boxes to it).
inline constexpr int kAccountTextLimit = 100;
inline constexpr int kPasswordLimit = 50;
inline constexpr int kPostcodeLimit = 12;       // a UK postcode with blanks, or ZIP+4
inline constexpr int kAccountNumberLimit = 10;  // the digits of a 32-bit number

// name@domain.tld: one "@", no blanks, a name before it and a domain of at least two labels of
// letters, digits and hyphens after it.
bool LooksLikeEmailAddress(std::string_view text);
// A US ZIP code: five digits, or ZIP+4 (12345-6789).
bool LooksLikeZipCode(std::string_view text);

enum class FieldKind {
    Optional,  // may stay empty
    Required,  // must hold more than blanks
    Password,  // required, kept as typed (blanks count), stored scrambled
};

// "" when the value may be sent and stored, otherwise the message for the user. name says which
// field, as a sentence names it ("the e-mail address"). The checks, in order: a required field
// that is empty; "<" or ">" in a field that License.xml keeps as typed (values are written there
// unescaped, so either would break the file); a character that can't be sent (values travel
// scrambled, which only the Windows Western European character set survives).
std::string FieldProblem(std::string_view name, std::string_view text, FieldKind kind);

// The problem with a new password beyond FieldProblem: shorter than the minimum; "" when none.
std::string NewPasswordProblem(std::string_view password);
// The message when a password and its confirmation differ; "" when they are the same.
std::string ConfirmationProblem(std::string_view password, std::string_view confirmation);

}  // namespace kestro
