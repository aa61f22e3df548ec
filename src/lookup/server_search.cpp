#include "lookup/server_search.h"

#include <string>
#include <utility>

#include "common/logs.h"
#include "lookup/credit_status.h"
#include "lookup/postcode_slips.h"
#include "lookup/reply_rows.h"
#include "lookup/stop_button.h"
#include "lookup/thoroughfare_frame.h"

namespace kestro {

namespace {

// The rows of a confirmed reply into the list and the record-id table; false when the reply holds
// more rows than the table (the rows read so far stay).
bool ListReplyRows(LookupWindowState& w, std::string addressData, FindServices& s) {
    ReplyRows read = ReadReplyRows(std::move(addressData));
    w.lstItems.clear();
    w.lstItems.reserve(read.rows.size());
    for (std::size_t i = 0; i < read.rows.size(); ++i) w.lstItems.emplace_back(read.rows.Line(i));
    w.RecordIds = std::move(read.ids);
    w.ResultCount = static_cast<int>(read.count);
    if (read.thoroughfare) {
        DisplayThoroughfareData(w, read.thoroughfare->id, read.thoroughfare->Line,
                                ThoroughfareCountryName(s.session));
    }
    if (read.tooManyRows) {
        WriteErrorLog(s.session.services, read.error);
        return false;
    }
    return true;
}

void ShowResultCaption(LookupWindowState& w, const std::string& charged) {
    if (w.ResultCount == 0) {
        w.Caption = kNothingFoundCaption;
        w.Focus = FocusTarget::SearchBox;
        return;
    }
    if (charged == "1") {
        w.Caption = "Charged, Please select address...";
    } else if (w.ThoroughfareFrameVisible) {
        w.Caption = "Please enter Building Name/Number";
    } else {
        w.Caption = "Please select address...";
    }
    w.SelectedRow = 0;
    // The building name or number box of a thoroughfare result keeps the focus.
    if (!w.ThoroughfareFrameVisible) w.Focus = FocusTarget::ResultsList;
}

}  // namespace

bool IsUkAccount(const Session& session) {
    return session.identity.CO_COUNTRY.empty() || session.identity.CO_COUNTRY == "UK";
}

std::string ThoroughfareCountryName(const Session& session) {
    return IsUkAccount(session) ? session.programIdentity.Country_UK : session.programIdentity.Country_US;
}

void ServerSearch(LookupWindowState& w, FindServices& s) {
    Session& session = s.session;
    ProgramState& state = session.state;
    STOP_Button_Start(w, s.timers);
    w.Hourglass = true;
    const std::string rememberedCaption = w.Caption;
    w.Caption = "Requesting data from internet...";
    state.CurrentStep = "Find : 1 Querydata ";

    // The fetch waits with the user-interface events running; the STOP button ends it.
    Transport& transport = session.transport;
    auto previousStop = std::move(transport.StopRequested);
    transport.StopRequested = [&w] { return SearchStopped(w); };

    // A UK postcode typed with a plain slip is put right before a credit is spent on it; the box
    // shows what was searched, and so does the caption at the end.
    std::string corrected;
    if (IsUkAccount(session)) {
        PostcodeSearchText text = CorrectPostcodeSlips(w.txtFind);
        if (!text.postcode.empty()) {
            w.txtFind = std::move(text.text);
            corrected = std::move(text.postcode);
        }
    }
    const auto sayWhatWasSearched = [&] {
        if (!corrected.empty()) w.Caption = "Searched for " + corrected + ": " + w.Caption;
    };

    Querydata query;
    query.Postcode = w.txtFind;
    query.Country = "UK";
    QueryServices services = session.Query(s.changePassword, SearchOptions(s.activation, s.thoroughfareChecked));
    std::string password = session.identity.CO_Password;
    std::int32_t account = session.identity.COID;
    bool succeeded = false;
    query.Run(services, session.services.system.UserName(), password, account, s.advancedSearch, true, succeeded);
    transport.StopRequested = std::move(previousStop);
    session.identity.CO_Password = password;
    session.identity.COID = account;

    if (!succeeded) {
        w.Caption = kNothingFoundCaption;
        w.Focus = FocusTarget::SearchBox;
        sayWhatWasSearched();
        return;
    }
    state.CurrentStep = "Find : 5 Update Screen with data from Server ";
    ShowCreditStatus(w, query, s);
    if (!ListReplyRows(w, std::move(query.AddressData), s)) {
        w.Caption = rememberedCaption;
        return;
    }
    ShowResultCaption(w, query.Charged);
    sayWhatWasSearched();
}

}  // namespace kestro
