#pragma once
// The local address-data component on Windows. It is not part of this build yet: creating it fails,
// and start-up logs that and goes on, as it does for any component that is not installed.
#include "platform/local_data.h"

namespace kestro {

class Win32LocalData : public LocalData {
public:
    bool Create() override { return false; }
    void LMSetDataPath(const std::string&) override {}
};

}  // namespace kestro
