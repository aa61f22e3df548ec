// The server's account pages and the maker's help pages, opened in the user's web browser.
#include "common/logs.h"
#include "common/text_utils.h"
#include "server/program_identity.h"
#include "server/request_address.h"
#include "server/talk_to_server.h"

namespace kestro {

// Finds a key's page by a linear, case-sensitive scan of the table, and the first matching entry
// wins. Entries marked onServer take the account server's base address, and the rest take the
// maker's site. For example, "Terms" with no maker setting gives the live base followed by
// "/terms.htm". An unknown key comes back as its own address with an empty title, so OpenWebPage
// opens it only if it is itself an http or https address.
StaticPage TalkToServerClass::LookUpStaticPage(const std::string& key) const {
    // The help pages come from the live server (lookup-server serves them under its base address)
    // unless the deployment names a web site of its own.
    const std::string setting = MakerWebSiteSetting(link_.services.registry);
    const std::string maker = setting.empty() ? link_.addresses.Bases().live : setting;
    const std::string& server = link_.addresses.BaseAddress();
    // Decimal text from std::to_string. Only the account-login entry percent-encodes these values,
    // and the report and question entries insert them as they are.
    const std::string coid = std::to_string(identity_.COID);
    const std::string domain = std::to_string(identity_.CO_Domain_ID);
    struct Entry {
        const char* key;
        bool onServer;
        std::string page;
        const char* title;
    };
    // The table is built on every call, because the entries with query strings depend on the
    // current account identity.
    const Entry table[] = {
        {"dirRights", false, "/help/directory-rights.htm", "Help on directory rights"},
        {"DesktopVideo", false, "/demo/desktop-video.htm", "Demo video"},
        {"AdvSearchhelp", false, "/help/search-options.htm#wildcards", "Advanced Search Help"},
        {"Terms", false, "/terms.htm", "Terms"},
        {"mnuSearch", false, "/help/search-options.htm", "Search Options"},
        {"RemoteSupport", false, "/support/remote.htm", "Remote Support web site"},
        {"ManageAccount", true,
         "/WebAccountLogin.aspx?do=" + PercentEncode(domain) + "&id=" + PercentEncode(ScrambledValue(coid)),
         "Manage my account on-line"},
        {"mnuStatement", true, "/ReportStatement.aspx?ID=" + coid + "&DO=" + domain + "&rep=1",
         "Statement report"},
        {"mnuApplication", false, "/help/applications.htm", "Make work with Application"},
        {"OnLineManual", false, "/manual/index.htm", "Online Manual"},
        {"WebOnLineManual", false, "/manual/web-page-lookup.htm", "Online Manual for Web Page Lookup"},
        {"HomePage", false, "/", "Home Page"},
        {"FAQ", false, "/help/faq.htm", "Frequently Asked Questions"},
        {"mnuTroubleShooting", false, "/help/faq.htm", "Trouble shooting"},
        {"Firewall", false, "/help/trouble-shooting.htm#firewall", "Trouble shooting firewall"},
        {"Support", false, "/support/remote.htm", "Kestro Postcode Remote Support"},
        {"mnuInstOnAnother", false, "/manual/install-another-computer.htm", "Install on another computer"},
        {"mnuInstallOnLaptop", false, "/manual/install-laptop.htm", "Install on a remote Lap top computer"},
        {"mnuSugestApp", true, "/SugestApp.aspx?ID=" + coid + "&DO=" + domain,
         "Suggest an Application to interface with"},
        {"CheckForUpgrades", false, "/upgrades.htm", "Check for upgrades"},
        {"UseageReports", true, "/ReportUseAge.aspx?ID=" + coid + "&DO=" + domain + "&rep=1",
         "Useage report"},
        {"mnuSupportQ", true, "/SupportQ.aspx?ID=" + coid + "&DO=" + domain, "Support Question"},
    };
    for (const auto& e : table) {
        if (key == e.key) return {(e.onServer ? server : maker) + e.page, e.title};
    }
    return {key, ""};
}

// The first line and the question are separated by a blank line. When link_.NoInternet is set, the
// question also warns of missing internet access. The result is the user's yes or no.
bool TalkToServerClass::AskToLeave(const std::string& firstLine) {
    const std::string question =
        firstLine + "\r\n\r\n" +
        (link_.NoInternet ? "You may not have internet access?   Continue?" : "Continue?");
    return link_.ui.AskYesNo(question, link_.services.state.ProgramTitle);
}

bool IsWebAddress(const std::string& address) {
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 32) return false;
    }
    const std::string start = UpperAscii(address.substr(0, 8));
    return start.rfind("HTTP://", 0) == 0 || start.rfind("HTTPS://", 0) == 0;
}

// A refused address opens nothing and shows the user nothing. It is only logged, with any
// passwords in it masked.
void TalkToServerClass::OpenWebPage(const std::string& address) {
    if (IsWebAddress(address)) {
        link_.ui.OpenPage(address);
        return;
    }
    WriteErrorLog(link_.services, "Refused to open an address that is not a web page", MaskPasswords(address));
}

// With noConfirm the returned data is cleared before the page opens. With confirmation, answering
// No brings the lookup window back instead.
void TalkToServerClass::GotoStaticPage(const std::string& key, bool noConfirm) {
    const StaticPage page = LookUpStaticPage(key);
    if (noConfirm) {
        link_.ui.ClearReturnedData();
        OpenWebPage(page.address);
        return;
    }
    if (AskToLeave("This option will take you to our web site and display a page on '" + page.title + "'")) {
        OpenWebPage(page.address);
    } else {
        link_.ui.ShowLookupWindow();
    }
}

}  // namespace kestro
