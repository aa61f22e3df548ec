#include "server/program_identity.h"

#include "common/files.h"
#include "common/settings.h"
#include "common/tags.h"

namespace kestro {

std::string MakerWebSite(Registry& registry) {
    for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        std::string value = ReadRegValue(registry, root, kQuorvelKey, "MakerWebSite", "");
        const auto first = value.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        value = value.substr(first, value.find_last_not_of(' ') - first + 1);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return kDefaultMakerWebSite;
}

std::string ProgramIdentityClass::PathOf(const char* name) const {
    return PathIn(services_.state.InstallPath, name);
}

std::string ProgramIdentityClass::load(bool wantServiceName) {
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
    return "Kestro PostCode Lookup Service";
}

void ProgramIdentityClass::SetCountryNames() {
    const std::string path = PathOf(kProgramIdentityFile);
    if (services_.files.Exists(path)) {
        const std::string text = ReadTextFile(services_.files, path, "", "");
        const std::string_view data(text);
        Country_UK = GetBetweenTags("<Country_UK>", data, "</Country_UK>");
        Country_US = GetBetweenTags("<Country_US>", data, "</Country_US>");
        CAP0 = GetBetweenTags("<CAP0>", data, "</CAP0>");
        CAP1 = GetBetweenTags("<CAP1>", data, "</CAP1>");
        CAP2 = GetBetweenTags("<CAP2>", data, "</CAP2>");
        CAP3 = GetBetweenTags("<CAP3>", data, "</CAP3>");
        CAP4 = GetBetweenTags("<CAP4>", data, "</CAP4>");
        UseClipboard = GetBetweenTags("<UseClipboard>", data, "</UseClipboard>");
    }
    if (Country_UK.empty()) Country_UK = "United Kingdom";
    if (Country_US.empty()) Country_US = "YES";
}

std::string ProgramIdentityClass::ProgramIdentityText() const {
    std::string out = "<data>\r\n";
    const auto line = [&out](const char* tag, const std::string& value) {
        out += std::string("<") + tag + ">" + value + "</" + tag + ">\r\n";
    };
    line("Country_UK", Country_UK);
    line("Country_US", Country_US);
    line("CAP0", CAP0);
    line("CAP1", CAP1);
    line("CAP2", CAP2);
    line("CAP3", CAP3);
    line("CAP4", CAP4);
    line("UseClipboard", UseClipboard);
    out += "</data>\r\n";
    return out;
}

bool ProgramIdentityClass::SaveCountryNames() {
    return services_.files.WriteAtomically(PathOf(kProgramIdentityFile), ProgramIdentityText());
}

bool ProgramIdentityClass::SaveAllUPPERCase(bool on) {
    const std::string path = PathOf(kAllUpperCaseFlag);
    if (on) return services_.files.WriteAtomically(path, "ALL IN UPPPER CASE");
    return !services_.files.Exists(path) || services_.files.Remove(path);
}

bool ProgramIdentityClass::IsAllUPPERCase() const {
    return MarkerFilePresent(services_.files, services_.state.InstallPath, kAllUpperCaseFlag);
}

}  // namespace kestro
