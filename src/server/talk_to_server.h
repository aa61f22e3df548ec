#pragma once
// Every request to the lookup server other than the address searches: account changes, the existing
// account, the daily totals, the interface definitions, and the server's and the maker's web pages.
#include <cstdint>
#include <string>
#include <vector>

#include "server/definition_store.h"
#include "server/identity.h"
#include "server/server_link.h"

namespace kestro {

struct StaticPage {
    std::string address;
    std::string title;
};

class TalkToServerClass {
public:
    TalkToServerClass(ServerLink& link, IdentityClass& identity, DefinitionStore* definitions = nullptr)
        : link_(link), identity_(identity), definitions_(definitions) {}

    void SetDefinitionStore(DefinitionStore* definitions) { definitions_ = definitions; }

    // The common request: fetches url, turns every "&amp;" of the reply into "&" and hands the text
    // back in reply. False after a time-out (with the internet advice, unless STOP ended it) and, unless
    // acceptAnyReply, when the reply is not confirmed (<Confirm> or, when that is empty, <confirm>
    // holding "Yes"), after showing "Error : " and the server's message.
    bool RequestInformationFromServer(const std::string& url, std::string& reply, bool acceptAnyReply);

    std::string getCreateAccountURL() const;
    // True when the reply contains "<Confirm>Yes</Confirm>".
    bool UpdateDailyTotals(const std::string& co, const std::string& vr);
    // Changes the account's e-mail address; on success it is stored in the identity and saved.
    bool ChangeAddress(const std::string& value);
    // On success the new password is stored in the identity and saved.
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword);
    // Stores the charging option in the identity and saves it.
    void ChangePaymentStatus(int option);
    bool DownloadNewDefinions();
    bool UpdateDefintions();
    void SendDefTOServer(const std::string& D, const std::string& W, const std::string& De,
                         const std::string& Ti, const std::string& Wt);
    bool GetExitistingAccount(const std::string& coid, const std::string& password);
    void GotoStaticPage(const std::string& key, bool noConfirm);
    void DisplayBuyMoreCredits(bool noConfirm);

    // The question after a time-out; on Yes the firewall trouble-shooting page opens. Not asked when
    // the last fetch ended at a refused certificate.
    void ShowInternetAdvice();
    // The address and title of a static page key; any other key is itself the address.
    StaticPage LookUpStaticPage(const std::string& key) const;
    // "pv=" value: major, ".", minor as two digits and the revision, read as a number (2.7.2 gives
    // "2.072").
    std::string DefinitionsProgramVersion() const;

    // The addresses of the table, for tests and tools.
    std::string UpdateDailyTotalsAddress(const std::string& co, const std::string& vr) const;
    std::string ChangeAddressAddress(const std::string& value) const;
    std::string ChangePasswordAddress(const std::string& oldPassword, const std::string& newPassword) const;
    std::string DownloadDefinitionsAddress() const;
    std::string UpdateDefinitionsAddress() const;
    std::string SendDefinitionAddress(int part, const std::string& D, const std::string& W,
                                      const std::string& De, const std::string& Ti,
                                      const std::string& Wt) const;
    std::string ExistingAccountAddress(const std::string& coid, const std::string& password) const;

private:
    bool AskToLeave(const std::string& firstLine);
    // Opens the address in the browser when it is a web address; anything else (a program, a
    // network share, a file) is refused with a line in the error log.
    void OpenWebPage(const std::string& address);
    ServerLink& link_;
    IdentityClass& identity_;
    DefinitionStore* definitions_;
};

// What the internet access test window shows; the window renders it.
struct InternetAccessTest {
    std::string Caption;              // the window's caption
    std::vector<std::string> Labels;  // the explanation, in order
    std::string Status;               // the line under the test button
    int Result = 0;                   // 1 once the test passed
};

// The window as it opens after an installation or upgrade.
InternetAccessTest OpenInternetAccessTest(const std::string& programTitle);
// The test button: one daily-totals request for the account and program version. Passed: status
// "Passed!!!", the message "Internet access has been tested!" and result 1. Failed: the failure
// message (caption "Failed..."), the same text as status, and the reply on the clipboard.
void RunInternetAccessTest(InternetAccessTest& window, TalkToServerClass& talk, ServerLink& link,
                           std::int32_t coid, const std::string& programVersion);
// The cancel button's question; true when the user confirms (the result is then 0 and the window closes).
bool CancelInternetAccessTest(InternetAccessTest& window, ServerLink& link);

// True for an http:// or https:// address (any case) without control characters: the only addresses
// the program opens from what the server sends (a page address, the buy-credits address, a tip's link).
bool IsWebAddress(const std::string& address);

// The numeric value of a definitions reply's <DefinitionsVersion>; 0 without one. A reply is a set
// of definitions only with a positive version.
double DefinitionsVersionOf(const std::string& reply);

// "&amp;" replaced by "&" everywhere.
std::string UnescapeAmpersands(std::string text);
// The exact texts of the messages.
std::string InternetAdviceText();

}  // namespace kestro
