/*
 * Checks account-form values before any request is built: the shape of an e-mail address or ZIP
 * code, emptiness, characters the stored file or the scrambled request can't carry, a new
 * password's length and its confirmation. Each problem check returns the user's message or an
 * empty string, so callers test empty() and show the text as it is.
 */
#include "server/account_form_checks.h"

#include "common/ansi_text.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "server/scramble.h"

namespace kestro {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = UpperAsciiChar(out[0]);
    return out;
}

// A label like "-ab", or the empty one from "a..b" or a trailing dot, is refused.
bool DomainLabelOk(std::string_view label) {
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
        // Bytes of 0x80 and above: the UTF-8 of an international domain name.
        if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && static_cast<unsigned char>(c) < 0x80) return false;
    }
    return true;
}

}  // namespace

bool LooksLikeEmailAddress(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view name = text.substr(0, at);
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= ' ' || std::string_view("()<>[]\\,;:\"").find(c) != std::string_view::npos)
            return false;
    }
    if (name.front() == '.' || name.back() == '.' || name.find("..") != std::string_view::npos) return false;
    std::string_view domain = text.substr(at + 1);
    int labels = 0;
    std::string_view last;
    for (;;) {
        const auto dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        if (!DomainLabelOk(label)) return false;
        ++labels;
        last = label;
        if (dot == std::string_view::npos) break;
        domain.remove_prefix(dot + 1);
    }
    return labels >= 2 && last.size() >= 2;
}

bool LooksLikeZipCode(std::string_view text) {
    if (text.size() != 5 && text.size() != 10) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Index 5 is reached only by a 10-character text and must be the hyphen: "12345-6789"
        // passes, "1234567890" fails on its sixth character.
        if (i == 5 ? text[i] != '-' : !IsDigit(text[i])) return false;
    }
    return true;
}

std::string FieldProblem(std::string_view name, std::string_view text, FieldKind kind) {
    // Only a password counts blanks as content: "   " is empty for the other kinds but is a
    // three-character password.
    const bool empty = kind == FieldKind::Password ? text.empty()
                                                   : text.find_first_not_of(' ') == std::string_view::npos;
    if (empty) return kind == FieldKind::Optional ? "" : "Please enter " + std::string(name) + ".";
    if (kind != FieldKind::Password && text.find_first_of("<>") != std::string_view::npos) {
        return Capitalised(name) + " can't contain the characters < and >.";
    }
    if (!EncodeString(text).ok) {
        return Capitalised(name) +
               " holds a character that can't be sent to the lookup server. Please use the letters, digits "
               "and signs of Western European languages only.";
    }
    return "";
}

std::string NewPasswordProblem(std::string_view password) {
    // Counts code points, not bytes: five accented letters are ten bytes yet still too short.
    if (Utf8CodePoints(password).size() < kMinimumPasswordLength) {
        return "Please choose a password of at least " + std::to_string(kMinimumPasswordLength) + " characters.";
    }
    return "";
}

std::string ConfirmationProblem(std::string_view password, std::string_view confirmation) {
    if (password == confirmation) return "";
    return "The password and its confirmation differ. Please type the same password twice.";
}

}  // namespace kestro
