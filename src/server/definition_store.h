#pragma once
// What the server requests need of the interface definitions: their version, the program's version
// number and application number that travel with a search, the file they are saved to, and a reload.
#include <string>

namespace kestro {

class DefinitionStore {
public:
    virtual ~DefinitionStore() = default;
    // The version of the loaded Definitions.xml (0 before any).
    virtual double DefinitionsVersion() const = 0;
    virtual void SetDefinitionsVersion(double version) = 0;
    // The version of the last downloaded set the check refused (0 for none): a search that announces
    // it doesn't download it again.
    virtual double RefusedDefinitionsVersion() const = 0;
    // Major version, full stop, minor and revision as two digits each, read as a number (2.0702).
    virtual double ProgramVersionNumber() const = 0;
    // The application number sent with every search.
    virtual int ApplicationNumber() const = 0;
    // Writes a downloaded definitions reply as Definitions.xml once its definitions have passed the
    // check of downloaded definitions. True when written; false when refused (the old file stays).
    virtual bool Save(const std::string& definitionsReply) = 0;
    // Loads the definitions again.
    virtual void Init() = 0;
};

}  // namespace kestro
