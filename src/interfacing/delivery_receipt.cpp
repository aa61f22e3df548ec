#include "interfacing/delivery_receipt.h"

#include <algorithm>
#include <map>

namespace kestro {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != start[i]) return false;
    }
    return true;
}

// What the box holds from where the value should have started: as many characters as the value
// has, and a few more (a doubled key shows), up to the end of the line.
std::string ArrivedAt(const std::string& text, std::size_t from, std::size_t length) {
    while (from < text.size() && (text[from] == '\r' || text[from] == '\n' || text[from] == '\t')) ++from;
    std::string part = text.substr(std::min(from, text.size()), length + 2);
    const std::size_t lineEnd = part.find_first_of("\r\n");
    if (lineEnd != std::string::npos) part.resize(lineEnd);
    return part;
}

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (static_cast<unsigned char>(c) & 0x80) != 0;
}

// Where the value stands whole in the text from `from` on: not run on into more letters or digits
// (a box that completed "Rd" to "Road"), unless the next value typed into the box follows at once.
std::size_t FindWhole(const std::string& text, const std::string& value, std::size_t from, const std::string* following) {
    for (std::size_t at = text.find(value, from); at != std::string::npos; at = text.find(value, at + 1)) {
        const std::size_t end = at + value.size();
        if (end == text.size() || !IsWordCharacter(text[end])) return at;
        if (following && text.compare(end, following->size(), *following) == 0) return at;
    }
    return std::string::npos;
}

}  // namespace

bool IsEditClass(std::string_view className) {
    return StartsWithNoCase(className, "edit") || StartsWithNoCase(className, "richedit");
}

void DeliveryReceipt::Typed(WindowId control, std::size_t lengthBefore, std::string field, std::string value) {
    if (control == kNoWindow || value.empty()) return;
    typed_.push_back({control, lengthBefore, std::move(field), std::move(value)});
}

std::optional<ReceiptMismatch> DeliveryReceipt::Check(WindowTree& windows) const {
    std::map<WindowId, std::string> texts;
    std::map<WindowId, std::size_t> next;  // where the next value of each box is looked for
    for (const Entry& e : typed_) {
        auto text = texts.find(e.control);
        const bool first = text == texts.end();
        if (first) {
            text = texts.emplace(e.control, windows.TextOf(e.control, kMostEditBoxCharacters)).first;
            // The values went in after what the box held before, as a rule: they are looked for from
            // there, so that the notice never shows older text.
            next[e.control] = std::min(e.lengthBefore, text->second.size());
        }
        std::size_t& from = next[e.control];
        const std::string* following = nullptr;  // the next value typed into the same box
        for (auto it = typed_.begin() + (&e - typed_.data()) + 1; it != typed_.end() && !following; ++it)
            if (it->control == e.control) following = &it->value;
        std::size_t at = FindWhole(text->second, e.value, from, following);
        // Typed into the middle of the box rather than at its end: found further up.
        if (at == std::string::npos && first) at = FindWhole(text->second, e.value, 0, following);
        if (at == std::string::npos) return ReceiptMismatch{e.field, ArrivedAt(text->second, from, e.value.size())};
        from = at + e.value.size();
    }
    return std::nullopt;
}

std::string ReceiptMismatchMessage(const ReceiptMismatch& m) {
    static const std::map<std::string, const char*> names = {
        {"COMPANY", "company"}, {"LINE1", "first address line"}, {"LINE2", "second address line"},
        {"LINE3", "third address line"}, {"TOWN", "town"}, {"COUNTY", "county"}, {"POSTCODE", "postcode"},
        {"COUNTRY", "country"},
    };
    std::string key = m.field;
    for (char& c : key) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const auto name = names.find(key);
    return "The address did not arrive whole: where the " + std::string(name != names.end() ? name->second : m.field.c_str()) +
           " went, your application holds \"" + m.arrived + "\". Please check the address there.";
}

}  // namespace kestro
