// The account's web pages: its overview, statement, searches per day, and the two message forms.
// Each asks for the account's password first (a form posting back to the page), then keeps the login
// in a session cookie; without it nothing of the account is shown.
#include <string>

#include "account_history.h"
#include "charge_book.h"
#include "client_address.h"
#include "html_page.h"
#include "lookup_service.h"
#include "query.h"
#include "refusal.h"
#include "reply_writer.h"
#include "server/request_address.h"

namespace kestro::lookup {

namespace {

// The cookie carries the token that sessions_.Open issues at login.
const char kSessionCookie[] = "KestroAccount";
// A message's length, in characters, and the messages one account may send in an hour.
constexpr std::size_t kMessageCharacters = 2000;
constexpr std::int64_t kMessagesPerHour = 5;

// One row per page kind: the page's file name for its address, its title, and the kind its
// messages are kept under.
struct PageInfo {
    const char* file;
    const char* title;
    const char* kind;  // of the messages the page takes; null for a page that takes none
};

// The array follows the order of AccountPageKind, since the kind's value indexes it; a new kind
// needs its row at the same position.
const PageInfo& Info(AccountPageKind kind) {
    static const PageInfo pages[] = {
        {"WebAccountLogin.aspx", "Manage my account on-line", nullptr},
        {"ReportStatement.aspx", "Statement report", nullptr},
        {"ReportUseAge.aspx", "Useage report", nullptr},
        {"SupportQ.aspx", "Support Question", "support"},
        {"SugestApp.aspx", "Suggest an Application to interface with", "application"},
    };
    return pages[static_cast<int>(kind)];
}

// The first field with the key wins, and a missing key gives "".
std::string FormValue(const ServiceRequest& r, const char* key) {
    for (const auto& [k, v] : r.form)
        if (k == key) return v;
    return "";
}

// Pairs are split at ';' and leading blanks skipped, and the name must be followed directly by
// '='. For "a=1; KestroAccount=xyz" the result is "xyz", while "KestroAccountX=1" does not match;
// a missing cookie gives "".
std::string CookieValue(const std::string& header, const std::string& name) {
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        size_t start = header.find_first_not_of(' ', at);
        if (start < end && header.compare(start, name.size(), name) == 0 && start + name.size() < end &&
            header[start + name.size()] == '=')
            return header.substr(start + name.size() + 1, end - start - name.size() - 1);
        // Moving past the ';'; at the last pair end is the header's size, so the loop ends.
        at = end + 1;
    }
    return "";
}

// The address of a page of the account, relative to the page shown (all are under the base path).
std::string PageAddress(AccountPageKind kind, std::int64_t coid, std::int64_t domain) {
    // The overview's address carries a lower-case do, and its id scrambled and percent-encoded;
    // the other pages carry ID and DO plainly. Account 42 in domain 1 gives
    // "ReportStatement.aspx?ID=42&DO=1&rep=1" for the statement.
    const std::string id = std::to_string(coid), d = std::to_string(domain);
    if (kind == AccountPageKind::Overview)
        return std::string(Info(kind).file) + "?do=" + d + "&id=" + PercentEncode(Scrambled(id));
    std::string a = std::string(Info(kind).file) + "?ID=" + id + "&DO=" + d;
    if (kind == AccountPageKind::Statement || kind == AccountPageKind::Usage) a += "&rep=1";
    return a;
}

// The characters of a message (UTF-8), or -1 when it holds control characters other than line breaks
// and tabs, or is not UTF-8.
long MessageCharacters(const std::string& text) {
    long n = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4, and anything else gives 0. For "é", the bytes C3 A9 give a length of 2
        // with a valid continuation byte, and count as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        // Only single bytes can be control characters here: CR, LF and tab pass, and DEL is
        // refused.
        if (len == 1 && ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F)) return -1;
        i += len;
        ++n;
    }
    // The count is of characters, not bytes, so the message limit is in characters.
    return n;
}

std::string Alert(const std::string& text) { return "<p role=\"alert\"><strong>" + HtmlEscape(text) + "</strong></p>\n"; }

std::string LoginForm(AccountPageKind kind, std::int64_t coid, std::int64_t domain, const std::string& problem) {
    std::string body = problem.empty() ? std::string() : Alert(problem);
    body += "<p>Enter the password of account " + std::to_string(coid) + " to see this page.</p>\n";
    // The address holds '&', so it is escaped inside the attribute.
    body += "<form method=\"post\" action=\"" + HtmlEscape(PageAddress(kind, coid, domain)) + "\">\n";
    body += "<input type=\"hidden\" name=\"action\" value=\"login\">\n";
    body += "<p><label for=\"password\">Password</label>\n"
            "<input id=\"password\" name=\"password\" type=\"password\" autocomplete=\"current-password\" "
            "required autofocus></p>\n";
    body += "<p><button type=\"submit\">Log in</button></p>\n</form>\n";
    return body;
}

// Lists every page, marks the one shown with aria-current, and adds a logout form that posts back
// to the page shown.
std::string Navigation(std::int64_t coid, std::int64_t domain, AccountPageKind kind) {
    std::string nav = "<nav aria-label=\"Account pages\"><ul>\n";
    for (AccountPageKind k : {AccountPageKind::Overview, AccountPageKind::Statement, AccountPageKind::Usage,
                              AccountPageKind::SupportQuestion, AccountPageKind::SuggestApplication}) {
        const std::string title = HtmlEscape(Info(k).title);
        if (k == kind)
            nav += "<li><a aria-current=\"page\" href=\"" + HtmlEscape(PageAddress(k, coid, domain)) + "\">" + title + "</a></li>\n";
        else
            nav += "<li><a href=\"" + HtmlEscape(PageAddress(k, coid, domain)) + "\">" + title + "</a></li>\n";
    }
    nav += "</ul></nav>\n<form method=\"post\" action=\"" + HtmlEscape(PageAddress(kind, coid, domain)) +
           "\"><input type=\"hidden\" name=\"action\" value=\"logout\"><button type=\"submit\">Log out</button></form>\n";
    return nav;
}

std::string Row(const std::string& a, const std::string& b, const std::string& c) {
    return "<tr><td>" + HtmlEscape(a) + "</td><td>" + HtmlEscape(b) + "</td><td>" + HtmlEscape(c) + "</td></tr>\n";
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whether a browser sent the form from a page of another site: its Sec-Fetch-Site says so, or its
// Origin is not this server's ("scheme://host:port" of the address the request came to; "null" from
// a sandboxed or local page). A request that carries neither (an older browser, a script) is taken:
// the session cookie is SameSite=Strict, so such a browser does not send it along from another site.
bool SentFromAnotherSite(const ServiceRequest& r) {
    // "same-origin", and "none" for an address the user typed, are taken; any other value, such as
    // "cross-site" or "same-site", is refused.
    const std::string site = LowerAscii(r.fetchSite);
    if (!site.empty() && site != "same-origin" && site != "none") return true;
    if (r.origin.empty()) return false;
    const std::string own = r.serverAddress.substr(0, r.serverAddress.find('/', r.serverAddress.find("://") + 3));
    // Both sides are lower-cased, so case differences in scheme or host do not cause a refusal.
    return LowerAscii(r.origin) != LowerAscii(own);
}

// 5 gives "+5", -3 gives "-3", and 0 gives "0".
std::string Signed(std::int64_t n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

}  // namespace

// In order: the page moves to HTTPS where it can, refuses forms sent from other sites, handles
// login and logout, asks for the password when no matching session exists, applies a charging
// change, then builds the page for its kind. Refusals become error pages.
ServiceReply LookupService::AccountWebPage(AccountPageKind kind, const Query& q, const ServiceRequest& r) {
    const PageInfo& info = Info(kind);
    try {
        // The overview reads its id with PlainNumber and the other pages with Number; the domain
        // defaults to 1.
        const std::int64_t coid = kind == AccountPageKind::Overview ? q.PlainNumber("id") : q.Number("ID");
        const std::int64_t domain = q.NumberOr("DO", 1);
        const auto now = WebSessions::Clock::now();
        const std::string token = CookieValue(r.cookie, kSessionCookie);
        // Only a POST body can carry an action, so a GET never logs in, logs out or changes
        // anything.
        const std::string action = r.method == "POST" ? FormValue(r, "action") : std::string();
        // An empty secureAddress means the server has no TLS address, and the page is served over
        // plain HTTP.
        if (!r.secure && !r.secureAddress.empty()) {
            // The pages carry the password and the session: where the server speaks TLS, only over
            // it. A password posted here is not looked at.
            const std::string address = r.secureAddress + "/" + PageAddress(kind, coid, domain);
            ServiceReply reply = HtmlPage(info.title, "<p>This page is served over HTTPS: <a href=\"" +
                                                          HtmlEscape(address) + "\">continue</a></p>\n");
            // A 303 makes the browser follow with a GET, so the posted form is not sent again.
            reply.status = 303;
            reply.headers.emplace_back("Location", address);
            return reply;
        }
        if (r.method == "POST" && SentFromAnotherSite(r)) {
            // Every form of these pages changes something (a login, a logout, the charging option, a
            // message): one sent from another site's page is refused before it is looked at.
            ServiceReply reply = HtmlPage(info.title, Alert("This form was sent from another web site, and is refused. "
                                                            "Please use the form on this page.") +
                                                          LoginForm(kind, coid, domain, ""));
            reply.status = 403;
            return reply;
        }
        // Path limits the cookie to the base path. Secure is added only over TLS, where the
        // browser will send the cookie back.
        const std::string cookieTail = "; Path=" + (r.basePath.empty() ? std::string("/") : r.basePath) +
                                       "; HttpOnly; SameSite=Strict" + (r.secure ? "; Secure" : "");

        // Login is handled before any session check, so it works without a cookie.
        if (action == "login") {
            auto db = pool_.Acquire();
            try {
                // A wrong password comes back as a Refusal and is shown above a fresh login form
                // with status 200.
                CheckedAccount(*db, coid, FormValue(r, "password"), r);
            } catch (const Refusal& e) {
                return HtmlPage(info.title, LoginForm(kind, coid, domain, e.Message()));
            }
            WebSessions::Refused why = WebSessions::Refused::None;
            // Open can refuse because too many sessions are open for this client address or in
            // all; why tells which message to show.
            const auto session = sessions_.Open(coid, ClientKey(r.clientAddress), now, &why);
            if (!session)
                return HtmlPage(info.title,
                                LoginForm(kind, coid, domain,
                                          why == WebSessions::Refused::Address
                                              ? "Too many logins to these pages are open from your address. Please log "
                                                "out of one, or try again later."
                                              : "Too many logins to these pages are open. Please try again later."));
            ServiceReply reply = HtmlPage(info.title, "<p><a href=\"" + HtmlEscape(PageAddress(kind, coid, domain)) +
                                                          "\">Continue</a></p>\n");
            // After a login the page is reloaded with a GET, which carries the new cookie.
            reply.status = 303;
            reply.headers.emplace_back("Location", PageAddress(kind, coid, domain));
            // The cookie's Max-Age is the count of sessions_.Lifetime(), so the browser keeps it
            // as long as the session lasts.
            reply.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" + *session +
                                                         "; Max-Age=" + std::to_string(sessions_.Lifetime().count()) +
                                                         cookieTail);
            return reply;
        }
        if (action == "logout") {
            // Max-Age=0 tells the browser to drop the cookie.
            sessions_.Close(token);
            ServiceReply reply = HtmlPage(info.title, LoginForm(kind, coid, domain, "You have logged out."));
            reply.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=; Max-Age=0" + cookieTail);
            return reply;
        }
        const auto loggedIn = token.empty() ? std::nullopt : sessions_.Account(token, now);
        // A session for another account counts as no session: the account in the address must
        // match the session's.
        if (!loggedIn || *loggedIn != coid) return HtmlPage(info.title, LoginForm(kind, coid, domain, ""));

        auto db = pool_.Acquire();
        std::string notice;
        if (kind == AccountPageKind::Overview && action == "charge") {
            const std::string chosen = FormValue(r, "option");
            // Only 0 (card) and 2 (reseller) are accepted; any other value leaves the option as it
            // was.
            if (chosen != "0" && chosen != "2") {
                notice = Alert("Please choose how the account pays for its lookups.");
            } else {
                // Writes go through writeMutex_, which orders them with the other writes of this
                // service.
                std::lock_guard<std::mutex> write(writeMutex_);
                SetChargeOption(*db, coid, chosen == "2" ? 2 : 0);
                ForgetAccount(coid);
                notice = "<p role=\"status\">The charging option is changed. The program takes it with its next search.</p>\n";
            }
        }
        // The account is read after any change, so the form shows the option just chosen.
        const auto account = FindAccount(*db, coid);
        if (!account) return HtmlPage(info.title, Alert("There is no such account."));
        std::string body = Navigation(coid, domain, kind) + notice;

        switch (kind) {
        case AccountPageKind::Overview: {
            // Parts are joined with ", " and empty ones are skipped, with the postcode after a
            // blank: line1 "1 High St", town "Ely" and postcode "CB7 4AA" give "1 High St, Ely CB7
            // 4AA".
            const std::string address = account->line1 + (account->line2.empty() ? "" : ", " + account->line2) +
                                        (account->line3.empty() ? "" : ", " + account->line3) +
                                        (account->town.empty() ? "" : ", " + account->town) +
                                        (account->county.empty() ? "" : ", " + account->county) +
                                        (account->postcode.empty() ? "" : " " + account->postcode);
            const std::pair<const char*, std::string> items[] = {
                {"Account number", std::to_string(coid)},
                {"Company", account->company},
                {"Contact", account->contact},
                {"E-mail address", account->email},
                {"Address", address},
                {"Country", account->country},
                {"Credits left", std::to_string(ledger_.Credits(coid, account->credits))},
            };
            body += "<dl>\n";
            for (const auto& [name, value] : items)
                body += "<dt>" + HtmlEscape(name) + "</dt><dd>" + HtmlEscape(value) + "</dd>\n";
            body += "</dl>\n";
            // The charging option: credits bought on-line by card (0) or from the account's reseller (2).
            const bool reseller = account->chargeOption == 2;
            body += "<form method=\"post\" action=\"" + HtmlEscape(PageAddress(kind, coid, domain)) +
                    "\">\n<input type=\"hidden\" name=\"action\" value=\"charge\">\n"
                    "<fieldset><legend>Paying for lookups</legend>\n"
                    "<p><input type=\"radio\" id=\"charge-card\" name=\"option\" value=\"0\"" +
                    std::string(reseller ? "" : " checked") +
                    "> <label for=\"charge-card\">Buy credits on-line by card</label></p>\n"
                    "<p><input type=\"radio\" id=\"charge-reseller\" name=\"option\" value=\"2\"" +
                    std::string(reseller ? " checked" : "") +
                    "> <label for=\"charge-reseller\">Through my reseller or dealer</label></p>\n"
                    "</fieldset>\n<p><button type=\"submit\">Change the charging option</button></p>\n</form>\n";
            break;
        }
        case AccountPageKind::Statement:
        case AccountPageKind::Usage: {
            // The charges are in the charge book, which the pool's connections don't attach.
            Connection bookDb(databasePath_, false);
            AttachChargeBook(bookDb, databasePath_);
            if (kind == AccountPageKind::Statement) {
                const auto st = ReadStatement(bookDb, coid, account->credits);
                body += "<table>\n<caption>Credits bought and searches charged</caption>\n"
                        "<thead><tr><th scope=\"col\">Date (UTC)</th><th scope=\"col\">Entry</th>"
                        "<th scope=\"col\">Credits</th></tr></thead>\n<tbody>\n";
                body += Row("", "Credits on opening the account", Signed(st.opening));
                for (const auto& e : st.entries) {
                    // An entry that is not a charge is "Credits bought" when its credits are 0 or
                    // more and "Credits taken away" otherwise. A charge of 1 reads "Search
                    // charged", and a charge of 3 reads "3 searches charged" and shows "-3".
                    const std::string what = !e.charge                ? (e.credits >= 0 ? "Credits bought" : "Credits taken away")
                                             : e.credits == 1         ? "Search charged"
                                                                      : std::to_string(e.credits) + " searches charged";
                    body += Row(e.at, what, Signed(e.charge ? -e.credits : e.credits));
                }
                body += "</tbody>\n</table>\n";
            } else {
                const auto days = SearchesPerDay(bookDb, coid);
                if (days.empty()) body += "<p>No searches have been charged to this account.</p>\n";
                else {
                    body += "<table>\n<caption>Searches charged per day</caption>\n"
                            "<thead><tr><th scope=\"col\">Day (UTC)</th><th scope=\"col\">Searches</th></tr></thead>\n<tbody>\n";
                    for (const auto& [day, n] : days)
                        body += "<tr><td>" + HtmlEscape(day) + "</td><td>" + std::to_string(n) + "</td></tr>\n";
                    body += "</tbody>\n</table>\n";
                }
            }
            body += "<p>Credits left: " + std::to_string(ledger_.Credits(coid, account->credits)) + "</p>\n";
            break;
        }
        case AccountPageKind::SupportQuestion:
        case AccountPageKind::SuggestApplication: {
            if (action == "send") {
                const std::string text = FormValue(r, "message");
                const long n = MessageCharacters(text);
                // The checks run in order: bad characters, an empty message, length, and then the
                // hourly limit.
                if (n < 0) notice = Alert("The message holds characters that are not allowed.");
                else if (text.find_first_not_of(" \t\r\n") == std::string::npos) notice = Alert("Please write a message.");
                else if (static_cast<std::size_t>(n) > kMessageCharacters)
                    notice = Alert("The message is too long: at most " + std::to_string(kMessageCharacters) + " characters, please.");
                else {
                    std::lock_guard<std::mutex> write(writeMutex_);
                    // The hourly count and the keeping of the message happen under one lock, so
                    // two sends made at once cannot both pass at a count of 4.
                    if (MessagesInLastHour(*db, coid) >= kMessagesPerHour)
                        notice = Alert("You have sent " + std::to_string(kMessagesPerHour) +
                                       " messages in the last hour. Please try again later.");
                    else {
                        KeepMessage(*db, coid, info.kind, text);
                        notice = "<p role=\"status\">Thank you: your message has been received.</p>\n";
                    }
                }
            }
            body += notice;
            const bool support = kind == AccountPageKind::SupportQuestion;
            // The form posts back to this page with action "send"; maxlength mirrors the
            // server-side character limit.
            body += "<form method=\"post\" enctype=\"multipart/form-data\" action=\"" +
                    HtmlEscape(PageAddress(kind, coid, domain)) + "\">\n"
                    "<input type=\"hidden\" name=\"action\" value=\"send\">\n"
                    "<p><label for=\"message\">" +
                    std::string(support ? "Your question" : "The application, its maker and what you would like it to do") +
                    "</label><br>\n<textarea id=\"message\" name=\"message\" rows=\"8\" cols=\"60\" maxlength=\"" +
                    std::to_string(kMessageCharacters) + "\" required></textarea></p>\n"
                    "<p><button type=\"submit\">Send</button></p>\n</form>\n";
            // Read after any send, so a message just kept is listed too.
            const auto kept = LatestMessages(*db, coid, info.kind);
            if (!kept.empty()) {
                body += "<h2>Sent before</h2>\n<ul>\n";
                for (const auto& m : kept) body += "<li>" + HtmlEscape(m.at) + ": " + HtmlEscape(m.text) + "</li>\n";
                body += "</ul>\n";
            }
            break;
        }
        }
        return HtmlPage(info.title, body);
    } catch (const Refusal& e) {
        ServiceReply reply = HtmlPage(info.title, Alert(e.Message()));
        // A Refusal that carries status 200 is sent as 400, so the error page never reads as a
        // success.
        reply.status = e.Status() == 200 ? 400 : e.Status();
        return reply;
    }
}

}  // namespace kestro::lookup
