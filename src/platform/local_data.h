#pragma once
// The local address-data component that a local-data installation reads its address files through.
// Start-up creates it, tells it where the data files are and asks whether they can be read.
#include <string>

namespace kestro {

class LocalData {
public:
    virtual ~LocalData() = default;
    // Creates the component; false when it can't be.
    virtual bool Create() = 0;
    // The folder that holds the data files.
    virtual void LMSetDataPath(const std::string& folder) = 0;
    // What keeps the data files of that folder from being searched (one that can't be opened, is cut
    // off, damaged or of another version), naming the file; empty when they can be.
    virtual std::string DataProblem() const = 0;
};

}  // namespace kestro
