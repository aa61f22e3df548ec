#pragma once
// An in-memory registry. Key paths compare without regard to case, as in Windows.
#include <map>
#include <string>
#include <tuple>

#include "platform/registry.h"

namespace kestro {

class FakeRegistry : public Registry {
public:
    bool WriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& text,
                     bool expand) override;
    bool WriteNumber(RegRoot root, const std::string& key, const std::string& name,
                     std::uint32_t number) override;
    std::optional<RegValue> Read(RegRoot root, const std::string& key, const std::string& name) override;
    bool DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;

    // Writes under the local-machine root fail, as for a user without administrative rights.
    void DenyLocalMachineWrites(bool deny) { deny_hklm_ = deny; }

private:
    using Id = std::tuple<RegRoot, std::string, std::string>;
    static Id MakeId(RegRoot root, const std::string& key, const std::string& name);
    std::map<Id, RegValue> values_;
    bool deny_hklm_ = false;
};

}  // namespace kestro
