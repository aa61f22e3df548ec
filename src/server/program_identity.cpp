/*
 * Holds ProgramIdentityClass's program-wide texts and options, and the maker's web site setting.
 * load sets the fixed captions and the registry's web site, then calls SetCountryNames.
 * SetCountryNames reads the country names, CAP0 to CAP4 and UseClipboard from the identity file in
 * the user's state folder, and gives empty country names their defaults. ReloadOptions clears
 * those options before reading, so options the file no longer holds return to their defaults.
 * SaveCountryNames and ProgramIdentityText both build their element file from the current fields;
 * the all-upper-case option is a separate marker file whose presence alone is the setting.
 */
#include "server/program_identity.h"

#include "common/files.h"
#include "common/logs.h"
#include "common/settings.h"
#include "common/tags.h"
#include "common/user_files.h"

namespace kestro {

// The current user's value wins over the machine's, and a value of only blanks is skipped so the
// next root is tried. For example "  a/b//  " gives "a/b", while a lone "/" stays "/" because of
// the size guard.
std::string MakerWebSiteSetting(Registry& registry) {
    for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        std::string value = ReadRegValue(registry, root, kQuorvelKey, "MakerWebSite", "");
        const auto first = value.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        // find_last_not_of can't return npos here, since first already found a non-blank
        // character.
        value = value.substr(first, value.find_last_not_of(' ') - first + 1);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return {};
}

std::string MakerWebSite(Registry& registry) {
    const std::string setting = MakerWebSiteSetting(registry);
    // An empty setting means neither root held a non-blank value.
    return setting.empty() ? kDefaultMakerWebSite : setting;
}

std::string ProgramIdentityClass::PathOf(const char* name) const {
    return UserFilePath(services_.state, name);
}

std::string ProgramIdentityClass::load(bool wantServiceName) {
    // Country_UK and Country_US are not cleared here, unlike in ReloadOptions, so without the file
    // they keep their current values.
    CAP0 = CAP1 = CAP2 = CAP3 = CAP4 = "";
    UseClipboard.clear();
    PasteCaptionPrefix = "Paste to ";
    ServiceCaptionPrefix = "Kestro PostCode Lookup Service for ";
    PasteHint = "Double click to paste address into ";
    PostcodeCaption = "Postcode";
    WebSiteAddress = MakerWebSite(services_.registry);
    HotKeyCaption = "Ctrl+Alt+S";
    SetCountryNames();
    if (wantServiceName) ServiceName = "Postcode Lookup Service";
    // The returned title is the same whether or not wantServiceName is set.
    return "Kestro PostCode Lookup Service";
}

void ProgramIdentityClass::SetCountryNames() {
    const std::string path = PathOf(kProgramIdentityFile);
    // Without the file, every field keeps its current value.
    if (services_.files.Exists(path)) {
        const std::string text = ReadTextFile(services_.files, path, "", "");
        const std::string_view data(text);
        Country_UK = ElementValue(data, "Country_UK");
        Country_US = ElementValue(data, "Country_US");
        CAP0 = ElementValue(data, "CAP0");
        CAP1 = ElementValue(data, "CAP1");
        CAP2 = ElementValue(data, "CAP2");
        CAP3 = ElementValue(data, "CAP3");
        CAP4 = ElementValue(data, "CAP4");
        UseClipboard = ElementValue(data, "UseClipboard");
    }
    // These defaults apply whether or not the file existed.
    if (Country_UK.empty()) Country_UK = "United Kingdom";
    if (Country_US.empty()) Country_US = "YES";
}

void ProgramIdentityClass::ReloadOptions() {
    // Clearing first is what lets options dropped from the file fall back to their defaults; the
    // captions are left as they are.
    CAP0 = CAP1 = CAP2 = CAP3 = CAP4 = "";
    UseClipboard.clear();
    Country_UK.clear();
    Country_US.clear();
    SetCountryNames();
}

namespace {

// Shared by the saved file and ProgramIdentityText, so both carry the same elements in the same
// order.
ElementFile ProgramIdentityFile(const ProgramIdentityClass& p) {
    ElementFile file("data", "");
    file.Add("Country_UK", p.Country_UK);
    file.Add("Country_US", p.Country_US);
    file.Add("CAP0", p.CAP0);
    file.Add("CAP1", p.CAP1);
    file.Add("CAP2", p.CAP2);
    file.Add("CAP3", p.CAP3);
    file.Add("CAP4", p.CAP4);
    file.Add("UseClipboard", p.UseClipboard);
    return file;
}

}  // namespace

std::string ProgramIdentityClass::ProgramIdentityText() const { return ProgramIdentityFile(*this).Text(); }

bool ProgramIdentityClass::SaveCountryNames() {
    const ElementFile file = ProgramIdentityFile(*this);
    // Nothing is written on refusal, so the existing file stays as it was.
    if (!file.Refused().empty()) {
        WriteErrorLog(services_, std::string(kProgramIdentityFile) + " not written: <" + file.Refused().front() +
                                     "> holds \"<\" or \">\"");
        return false;
    }
    return services_.files.WriteAtomically(PathOf(kProgramIdentityFile), file.Text());
}

bool ProgramIdentityClass::SaveAllUPPERCase(bool on) {
    const std::string path = PathOf(kAllUpperCaseFlag);
    if (on) return services_.files.WriteAtomically(path, "ALL IN UPPPER CASE");
    // Off succeeds when the flag is already absent (Remove is then not called) or when removing it
    // succeeds.
    return !services_.files.Exists(path) || services_.files.Remove(path);
}

bool ProgramIdentityClass::IsAllUPPERCase() const {
    return FileExists(services_.files, PathOf(kAllUpperCaseFlag));
}

}  // namespace kestro
