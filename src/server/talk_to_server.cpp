#include "server/talk_to_server.h"

#include <cstdio>
#include <utility>

#include "common/ansi_text.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "common/tags.h"
#include "common/text_utils.h"
#include "server/program_identity.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {

namespace {

std::string Tag(std::string_view reply, const char* name) {
    return GetBetweenTags(std::string("<") + name + ">", reply, std::string("</") + name + ">");
}

}  // namespace

std::string UnescapeAmpersands(std::string text) {
    // One pass that copies forward (replacing in place moved the rest of the text at every entity,
    // which took seconds for a few megabytes of them). The result of a replacement is not looked at
    // again: "&amp;amp;" gives "&amp;".
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size();) {
        if (text.compare(in, 5, "&amp;") == 0) {
            text[out++] = '&';
            in += 5;
        } else {
            text[out++] = text[in++];
        }
    }
    text.resize(out);
    return text;
}

double DefinitionsVersionOf(const std::string& reply) {
    return CleanNumber(Tag(reply, "DefinitionsVersion"));
}

std::string InternetAdviceText() {
    return "Sorry cannot lookup Postcode information!\r\n\r\n"
           "This may due to, no internet connection or a firewall stopping comunication to Lookup server.\r\n"
           "If your Internet Web browser works OK then a firewall is probably stopping communication.\r\n\r\n"
           "Do you want to view trouble shooting firewall web page?\r\n";
}

void TalkToServerClass::ShowInternetAdvice() {
    if (link_.ui.AskYesNo(InternetAdviceText(), link_.services.state.ProgramTitle)) {
        link_.ui.RestoreMousePointer();
        GotoStaticPage("Firewall", true);
    }
}

bool TalkToServerClass::RequestInformationFromServer(const std::string& url, std::string& reply,
                                                     bool acceptAnyReply) {
    Services& services = link_.services;
    if (services.state.StopwatchOn) StartStopWatch(services);
    // Read as UTF-8 when it is, else as Windows-1252 (the server's older pages).
    std::string text = UnescapeAmpersands(DecodeExternalText(link_.Fetch(url)));
    if (text == kTimeOutReply) {
        if (!link_.transport.LastStopped()) ShowInternetAdvice();
        WriteDebugLog(services, "RequestInformationFromServer timed out", MaskPasswords(url));
        return false;
    }
    reply = std::move(text);
    const std::string errorMessage = Tag(reply, "ErrorMessage");
    std::string confirm = Tag(reply, "Confirm");
    if (confirm.empty()) confirm = Tag(reply, "confirm");
    // Logged addresses carry "***" for every password value.
    WriteDebugLog(services, "RequestInformationFromServer", MaskPasswords(url));
    if (services.state.StopwatchOn) WriteStopWatchLog(services, "RequestInformationFromServer");
    if (confirm != "Yes" && !acceptAnyReply) {
        link_.ui.ShowMessage("Error : " + errorMessage, MessageIcon::Critical, services.state.ProgramTitle);
        return false;
    }
    return true;
}

std::string TalkToServerClass::getCreateAccountURL() const {
    return link_.addresses.BaseAddress() + "/CreateAccount.aspx?";
}

std::string TalkToServerClass::UpdateDailyTotalsAddress(const std::string& co, const std::string& vr) const {
    return RequestAddress(link_.addresses.BaseAddress() + "/AppUpdateDailyTotals.aspx")
        .Add("co", co)
        .Add("vr", vr)
        .Text();
}

bool TalkToServerClass::UpdateDailyTotals(const std::string& co, const std::string& vr) {
    std::string reply;
    if (!RequestInformationFromServer(UpdateDailyTotalsAddress(co, vr), reply, true)) return false;
    return reply.find("<Confirm>Yes</Confirm>") != std::string::npos;
}

std::string TalkToServerClass::ChangeAddressAddress(const std::string& value) const {
    return RequestAddress(link_.addresses.BaseAddress() + "/ChangeAddress.aspx?")
        .Add("COID", identity_.COID)
        .Add("DO", identity_.CO_Domain_ID)
        .Add("Ps", ScrambledValue(value))
        .Text();
}

bool TalkToServerClass::ChangeAddress(const std::string& value) {
    link_.services.state.CurrentStep = "ChangeAddress";
    std::string reply;
    if (!RequestInformationFromServer(ChangeAddressAddress(value), reply, false)) return false;
    identity_.CO_e_mail_address = value;
    identity_.Save();
    return true;
}

std::string TalkToServerClass::ChangePasswordAddress(const std::string& oldPassword,
                                                     const std::string& newPassword) const {
    return RequestAddress(link_.addresses.BaseAddress() + "/ChangePassword.aspx?")
        .Add("COID", identity_.COID)
        .Add("Ps", ScrambledValue(oldPassword))
        .Add("Nw", ScrambledValue(newPassword))
        .Add("DO", identity_.CO_Domain_ID)
        .Text();
}

bool TalkToServerClass::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    link_.services.state.CurrentStep = "ChangePassword";
    std::string reply;
    if (!RequestInformationFromServer(ChangePasswordAddress(oldPassword, newPassword), reply, false))
        return false;
    identity_.CO_Password = newPassword;
    identity_.Save();
    return true;
}

void TalkToServerClass::ChangePaymentStatus(int option) {
    identity_.CustomerChargeOption = static_cast<std::int16_t>(option);
    identity_.Save();
}

std::string TalkToServerClass::DefinitionsProgramVersion() const {
    const ProgramVersion& v = link_.services.state.Version;
    char minor[8];
    std::snprintf(minor, sizeof minor, "%02d", v.minor % 100);
    const std::string text = std::to_string(v.major) + "." + minor + std::to_string(v.revision);
    return ShortestDecimal(CleanNumber(text));
}

std::string TalkToServerClass::DownloadDefinitionsAddress() const {
    return RequestAddress(link_.addresses.BaseAddress() + "/GetDefinitions.aspx?")
        .Add("pv", DefinitionsProgramVersion())
        .Add("co", identity_.CO_COUNTRY)
        .Text();
}

bool TalkToServerClass::DownloadNewDefinions() {
    Services& services = link_.services;
    services.state.CurrentStep = "DownloadNewDefinions";
    std::string reply;
    if (!RequestInformationFromServer(DownloadDefinitionsAddress(), reply, true)) return false;
    const double version = DefinitionsVersionOf(reply);
    // Any reply is accepted, so an error page could arrive here: without a positive version it is no
    // set of definitions, and saving it would replace the working definitions with it.
    if (version <= 0) {
        WriteErrorLog(services, "Definitions download without a version");
        return false;
    }
    // The store checks the definitions before they replace its file; a refused set changes nothing
    // (the store has logged why), and the loaded definitions stay in use.
    if (definitions_ && !definitions_->Save(reply)) return false;
    const std::string versionText = FormatVersion(version);
    if (definitions_) definitions_->SetDefinitionsVersion(version);
    link_.ui.ShowStatus("Upgraded your Definitions to V" + versionText);
    if (definitions_) definitions_->Init();
    WriteLog(services, "Activity", "Definition upgraded to V" + versionText);
    if (services.state.StopwatchOn) WriteStopWatchLog(services, "Definition upgraded");
    return true;
}

std::string TalkToServerClass::UpdateDefinitionsAddress() const {
    const double version = definitions_ ? definitions_->DefinitionsVersion() : 0.0;
    return RequestAddress(link_.addresses.BaseAddress() + "/GetDefinitions.aspx")
        .Add("ver", ShortestDecimal(version))
        .Add("CO", identity_.CO_COUNTRY)
        .Text();
}

bool TalkToServerClass::UpdateDefintions() {
    Services& services = link_.services;
    services.state.CurrentStep = "UpdateDefintions";
    std::string reply;
    if (!RequestInformationFromServer(UpdateDefinitionsAddress(), reply, false)) return false;
    const double version = DefinitionsVersionOf(reply);
    // A reply without a positive version is no set of definitions: the file stays as it is. The
    // store checks the definitions before they replace its file.
    if (version <= 0 || !definitions_) return false;
    return definitions_->Save(reply);
}

std::string TalkToServerClass::SendDefinitionAddress(int part, const std::string& D, const std::string& W,
                                                     const std::string& De, const std::string& Ti,
                                                     const std::string& Wt) const {
    RequestAddress address(link_.addresses.BaseAddress() + "/SendDefinition.aspx");
    address.Add("CO", identity_.COID);
    if (part == 1) {
        address.Add("DOID", identity_.CO_Domain_ID)
            .Add("D", ScrambledValue(D))
            .Add("W", ScrambledValue(W))
            .Add("Ti", ScrambledValue(Ti))
            .Add("Wt", ScrambledValue(Wt));
    } else {
        address.Add("D", ScrambledValue(D)).Add("De", ScrambledValue(De));
    }
    // The account's password last, as the searches send it: the server stores a definition only for
    // its account's holder (a server that does not ask for it ignores the value).
    address.Add("Ps", ScrambledValue(identity_.CO_Password));
    return address.Text();
}

void TalkToServerClass::SendDefTOServer(const std::string& D, const std::string& W, const std::string& De,
                                        const std::string& Ti, const std::string& Wt) {
    link_.services.state.CurrentStep = "SendDefTOServer";
    std::string reply;
    RequestInformationFromServer(SendDefinitionAddress(1, D, W, De, Ti, Wt), reply, false);
    RequestInformationFromServer(SendDefinitionAddress(2, D, W, De, Ti, Wt), reply, false);
}

std::string TalkToServerClass::ExistingAccountAddress(const std::string& coid,
                                                      const std::string& password) const {
    return RequestAddress(link_.addresses.BaseAddress() + "/GetExistingAccount.aspx?")
        .Add("COID", ScrambledValue(coid))
        .Add("Ps", ScrambledValue(password))
        .Text();
}

bool TalkToServerClass::GetExitistingAccount(const std::string& coid, const std::string& password) {
    link_.services.state.CurrentStep = "GetExitistingAccount";
    std::string reply;
    if (!RequestInformationFromServer(ExistingAccountAddress(coid, password), reply, false)) return false;
    IdentityClass& id = identity_;
    if (const auto number = WholeNumber32(coid)) id.COID = *number;
    id.CO_Password = password;
    const std::string company = Tag(reply, "CO_COMPANY");
    const ScrambleResult plainCompany = DecodeString(company);
    // A text value holding "<" or ">" is refused and its field keeps its value (TakeFromReply).
    id.TakeFromReply("CO_COMPANY", plainCompany.ok ? plainCompany.text : company, id.CO_COMPANY);
    // A whole number that does not convert leaves its field as it was.
    if (const auto v = WholeNumber16(Tag(reply, "CO_CustomerChargeOption"))) id.CustomerChargeOption = *v;
    const std::pair<const char*, std::string*> texts[] = {
        {"CO_COUNTY", &id.CO_COUNTY},       {"CO_COUNTRY", &id.CO_COUNTRY},
        {"CO_e_mail_address", &id.CO_e_mail_address},
        {"CO_LINE1", &id.CO_LINE1},         {"CO_LINE2", &id.CO_LINE2},
        {"CO_LINE3", &id.CO_LINE3},         {"CO_TOWN", &id.CO_TOWN},
        {"CO_Contact_Name", &id.CO_Contact_Name}, {"CO_POSTCODE", &id.CO_POSTCODE},
    };
    for (const auto& [tag, field] : texts) id.TakeFromReply(tag, Tag(reply, tag), *field);
    if (const auto v = WholeNumber32(Tag(reply, "CO_Domain_ID"))) id.CO_Domain_ID = *v;
    if (const auto v = WholeNumber32(Tag(reply, "CO_Source_ID"))) id.CO_Source_ID = *v;
    if (const auto v = WholeNumber32(Tag(reply, "CO_REID"))) id.Dealer_ID = *v;
    id.Save();
    return true;
}

StaticPage TalkToServerClass::LookUpStaticPage(const std::string& key) const {
    const std::string maker = MakerWebSite(link_.services.registry);
    const std::string& server = link_.addresses.BaseAddress();
    const std::string coid = std::to_string(identity_.COID);
    const std::string domain = std::to_string(identity_.CO_Domain_ID);
    struct Entry {
        const char* key;
        bool onServer;
        std::string page;
        const char* title;
    };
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

void TalkToServerClass::OpenWebPage(const std::string& address) {
    if (IsWebAddress(address)) {
        link_.ui.OpenPage(address);
        return;
    }
    WriteErrorLog(link_.services, "Refused to open an address that is not a web page", MaskPasswords(address));
}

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

void TalkToServerClass::DisplayBuyMoreCredits(bool noConfirm) {
    link_.ui.HideLookupWindow();
    if (!noConfirm && !AskToLeave("This option will take you to our secure web site to buy lookup credits "
                                  "using your credit card.")) {
        return;
    }
    if (!identity_.BuyMoreCreditsURL.empty()) {
        link_.ui.ClearReturnedData();
        OpenWebPage(identity_.BuyMoreCreditsURL);
    } else {
        link_.ui.ShowMessage("Please perform a search before trying to buy credits", MessageIcon::Information,
                             link_.services.state.ProgramTitle);
    }
}

InternetAccessTest OpenInternetAccessTest(const std::string& programTitle) {
    InternetAccessTest window;
    window.Caption = programTitle + " test internet access";
    window.Labels = {
        programTitle + " has been installed or upgraded.  ",
        "This program requires access to the Internet, some personal firewalls will stop access to the "
        "internet.  ",
        "Please press the test button below to test Internet access.  If you have a personal firewall then "
        "you may "
        "get a message asking you if this program should be allowed to access the Internet.",
        "You must grant access, and if possible make it 'Always use this action'.",
    };
    return window;
}

void RunInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                           std::int32_t coid, const std::string& programVersion) {
    window.Status = "Requesting test data from internet...";
    link.services.state.CurrentStep = "Test firewall : 0 GetCredit ";
    const std::string address = RequestAddress(link.addresses.BaseAddress() + "/AppUpdateDailyTotals.aspx")
                                    .Add("co", coid)
                                    .Add("vr", programVersion)
                                    .Text();
    std::string reply;
    talk.RequestInformationFromServer(address, reply, true);
    if (reply.find("<Confirm>Yes</Confirm>") != std::string::npos) {
        window.Status = "Passed!!!";
        link.ui.ShowMessage("Internet access has been tested!", MessageIcon::Information,
                            link.services.state.ProgramTitle);
        window.Result = 1;
        return;
    }
    link.ui.ShowMessage(
        "Failed Test: Please allow access to internet!\r\n\r\nResponse is on the clipboard...",
        MessageIcon::Information, "Failed...");
    window.Status = "Failed Test: Please allow access to internet!";
    link.ui.PutOnClipboard(reply);
}

bool CancelInternetAccessTest(InternetAccessTest& window, ServerLink& link) {
    const std::string& title = link.services.state.ProgramTitle;
    if (!link.ui.AskYesNo("If you cancel this test you will may not be able to use " + title +
                              " since you personal firewall has not granted access.  Cancel?",
                          title)) {
        return false;
    }
    window.Result = 0;
    return true;
}

}  // namespace kestro
