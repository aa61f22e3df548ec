/*
 * Fills the lookup window's status area from a search reply. ShowCreditStatus copies the credit
 * line and the buy-button setting, lets ShowNotice put the server's notice in place of the
 * rotating tips, and compares version numbers to show the upgrade menu. When no credits are left,
 * it hands over to OutOfCredits, which hides the window and asks the user. Tips_Click opens the
 * notice's link.
 */
#include "lookup/credit_status.h"

#include "common/logs.h"
#include "common/version.h"
#include "lookup/tips.h"
#include "server/charge_option.h"

namespace kestro {

namespace {

// The text and the link are set separately: an empty notice line keeps the current tips text, and
// only a link underlines the label and stops the tips.
void ShowNotice(LookupWindowState& w, const Querydata& q, WindowTimers& timers) {
    if (!q.SmallMessageLine.empty()) w.TipsText = q.SmallMessageLine;
    if (q.SmallMessageLineLink.empty()) return;
    w.TipsLink = q.SmallMessageLineLink;
    w.TipsUnderline = true;
    EndTips(timers);  // the notice stays instead of the rotating tips
}

void OutOfCredits(FindServices& s) {
    Session& session = s.session;
    ServerUi& ui = session.link.ui;
    const std::string& title = session.state.ProgramTitle;
    ui.HideLookupWindow();
    // A reseller account gets only the contact message, without the buy question.
    if (session.identity.CustomerChargeOption == kResellerChargeOption) {
        ui.ShowMessage(kContactResellerMessage, MessageIcon::Information, title);
        return;
    }
    if (ui.AskYesNo(OutOfCreditsQuestion(), title)) {
        session.talk.DisplayBuyMoreCredits(true);
        WriteActivityLog(session.services, "Run out of credits : Buy more");
    } else {
        ui.ShowMessage(UninstallMessage(session.state.InstallPath), MessageIcon::Information, title);
        WriteActivityLog(session.services, "Run out of credits : Don't want to buy more");
    }
}

}  // namespace

std::string OutOfCreditsQuestion() { return "You have run out of credits!\r\nDo you want to buy more?"; }

std::string UninstallMessage(const std::string& installPath) {
    return "To un-install, select 'Help >> Uninstall this program' and delete the folder " + installPath +
           " when all instances have been removed from client PC's";
}

void ShowCreditStatus(LookupWindowState& w, const Querydata& q, FindServices& s) {
    w.Label9 = q.Credits_Display_Text;
    w.Label9FontSize = q.Credits_Display_Size;
    w.Label9Bold = q.Credits_Display_Bold != 0;
    // Only colour code 1 shows the credit line in red.
    w.Label9Red = q.Credits_Display_Color == 1;
    w.Label9Visible = true;
    w.BuyCreditsVisible = q.Credits_Display_ShowButton != 0;
    ShowNotice(w, q, s.timers);
    w.UpgradeMenuVisible = q.CurrentProgVersionNo > ProgramVersionNumber(s.session.state.Version);
    // Runs after the labels are filled, for a count of zero or below.
    if (q.CreditsLeft < 1) OutOfCredits(s);
}

void Tips_Click(LookupWindowState& w, FindServices& s) {
    if (w.TipsLink.empty()) return;
    s.session.link.ui.HideLookupWindow();
    s.session.talk.GotoStaticPage(w.TipsLink, true);
}

}  // namespace kestro
