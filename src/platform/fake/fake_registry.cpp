/*
 * Keeps registry values in one map keyed by root together with the key and name lowercased by
 * LowerAscii, so lookups ignore that case. While local-machine writes are denied, writes and
 * deletes under that root fail; reads there still succeed.
 */
#include "platform/fake/fake_registry.h"

#include "common/text_case.h"

namespace kestro {

FakeRegistry::Id FakeRegistry::MakeId(RegRoot root, const std::string& key, const std::string& name) {
    return {root, LowerAscii(key), LowerAscii(name)};
}

bool FakeRegistry::WriteString(RegRoot root, const std::string& key, const std::string& name,
                               const std::string& text, bool expand) {
    if (deny_hklm_ && root == RegRoot::LocalMachine) return false;
    RegValue v;
    v.kind = expand ? RegValue::Kind::ExpandString : RegValue::Kind::String;
    // The text is cut at its first NUL: "ab\0cd" is kept as "ab".
    v.text = text.substr(0, text.find('\0'));
    // A write replaces any value under the same key and name, whether string or number.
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

bool FakeRegistry::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    if (deny_hklm_ && root == RegRoot::LocalMachine) return false;
    // Deleting a value that isn't there still succeeds.
    values_.erase(MakeId(root, key, name));
    return true;
}

}  // namespace kestro
