#pragma once
// The local address-data component that a local-data installation reads its address files through.
// It lies outside the program; start-up only creates it and tells it where the data files are.
#include <string>

namespace kestro {

class LocalData {
public:
    virtual ~LocalData() = default;
    // Creates the component; false when it is not installed.
    virtual bool Create() = 0;
    // The folder that holds the data files.
    virtual void LMSetDataPath(const std::string& folder) = 0;
};

}  // namespace kestro
