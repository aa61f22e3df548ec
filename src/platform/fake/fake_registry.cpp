#include "platform/fake/fake_registry.h"

#include <cctype>

namespace kestro {

namespace {
std::string Lower(const std::string& s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
}  // namespace

FakeRegistry::Id FakeRegistry::MakeId(RegRoot root, const std::string& key, const std::string& name) {
    return {root, Lower(key), Lower(name)};
}

bool FakeRegistry::WriteString(RegRoot root, const std::string& key, const std::string& name,
                               const std::string& text, bool expand) {
    if (deny_hklm_ && root == RegRoot::LocalMachine) return false;
    RegValue v;
    v.kind = expand ? RegValue::Kind::ExpandString : RegValue::Kind::String;
    v.text = text.substr(0, text.find('\0'));
    values_[MakeId(root, key, name)] = v;
    return true;
}

bool FakeRegistry::WriteNumber(RegRoot root, const std::string& key, const std::string& name,
                               std::uint32_t number) {
    if (deny_hklm_ && root == RegRoot::LocalMachine) return false;
    RegValue v;
    v.kind = RegValue::Kind::Number;
    v.number = number;
    values_[MakeId(root, key, name)] = v;
    return true;
}

std::optional<RegValue> FakeRegistry::Read(RegRoot root, const std::string& key, const std::string& name) {
    auto it = values_.find(MakeId(root, key, name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace kestro
