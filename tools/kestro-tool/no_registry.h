#pragma once
// A registry with nothing in it that takes nothing: for what kestro-tool runs without settings
// (the matching everywhere; the search on Linux, whose base address comes from --server or is the
// development server).
#include "platform/registry.h"

namespace kestro::tool {

class NoRegistry : public Registry {
public:
    bool WriteString(RegRoot, const std::string&, const std::string&, const std::string&, bool) override {
        return false;
    }
    bool WriteNumber(RegRoot, const std::string&, const std::string&, std::uint32_t) override { return false; }
    std::optional<RegValue> Read(RegRoot, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool DeleteValue(RegRoot, const std::string&, const std::string&) override { return true; }
};

}  // namespace kestro::tool
