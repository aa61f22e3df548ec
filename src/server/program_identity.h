#pragma once
// Program-wide texts and options: country names, the upper-case options of the address boxes and
// the clipboard option in ProgramIdentity.xml, the fixed captions, and the all-upper-case marker
// file AllUPPERCase.flg.
#include <string>

#include "common/services.h"

namespace kestro {

inline constexpr const char* kProgramIdentityFile = "ProgramIdentity.xml";
// The maker's web site when the deployment names none (registry value MakerWebSite).
inline constexpr const char* kDefaultMakerWebSite = "https://www.quorvel.co.uk";

// The maker's web site: the registry value MakerWebSite under SOFTWARE\Quorvel (the current user's,
// else the machine's), else kDefaultMakerWebSite; without a trailing "/".
std::string MakerWebSite(Registry& registry);
// The registry value alone; empty when neither key holds one.
std::string MakerWebSiteSetting(Registry& registry);

class ProgramIdentityClass {
public:
    explicit ProgramIdentityClass(Services& services) : services_(services) {}

    std::string CAP0, CAP1, CAP2, CAP3, CAP4;  // "1": that address box is upper-cased
    std::string Country_UK;
    std::string Country_US;
    std::string UseClipboard;  // "1": deliver through the clipboard template
    std::string PasteCaptionPrefix;
    std::string ServiceCaptionPrefix;
    std::string PasteHint;
    std::string PostcodeCaption;
    std::string WebSiteAddress;
    std::string HotKeyCaption;
    std::string ServiceName;
    std::string ProductName;  // shown by the splash window; start-up gives it, nothing stores it

    // Sets the defaults, reads the file (SetCountryNames), sets ServiceName when asked, and returns
    // "Kestro PostCode Lookup Service".
    std::string load(bool wantServiceName);
    // Reads ProgramIdentity.xml when it exists; empty country names get their defaults.
    void SetCountryNames();
    // Reads the options of ProgramIdentity.xml again (a file changed or removed since start-up): the
    // options it no longer holds go back to their defaults; the captions stay as they are.
    void ReloadOptions();
    // Writes ProgramIdentity.xml (replaced in one step). True when written; false, with the old file
    // kept and the error logged, when a value holds "<" or ">".
    bool SaveCountryNames();
    std::string ProgramIdentityText() const;
    // On creates AllUPPERCase.flg, off deletes it.
    bool SaveAllUPPERCase(bool on);
    // Whether AllUPPERCase.flg is present; like every marker file it must hold at least one byte.
    // The playback then types every address field in upper case.
    bool IsAllUPPERCase() const;

private:
    std::string PathOf(const char* name) const;
    Services& services_;
};

}  // namespace kestro
