#pragma once
// The choice of an address: the full record of the chosen row is fetched (from the server, or built
// in for the test searches), shown in the address boxes and handed to one delivery route: the copy
// window, a CRM link, the ReturnedData hand-over to a commanding program, or the playback of the
// target application's definition.
#include <functional>
#include <string>

#include "common/services.h"
#include "delivery/delivery_routes.h"
#include "delivery/local_record.h"
#include "delivery/record_fetch.h"
#include "interfacing/interface_defs.h"
#include "lookup/lookup_window_state.h"
#include "platform/clipboard.h"
#include "server/identity.h"
#include "server/program_identity.h"
#include "server/server_addresses.h"
#include "lookup/activation_state.h"

namespace kestro {

struct SelectionServices {
    Services& services;
    const ProgramIdentityClass& options;  // UseClipboard, CAP0 to CAP4, Country_UK, Country_US, IsAllUPPERCase
    const IdentityClass& identity;        // COID, CO_Password
    const InterfaceDefClass& definitions;  // the matched definition of the activation
    ActivationState& activation;
    const ServerAddresses& addresses;
    Clipboard& clipboard;
    RecordFetcher& fetcher;
    CrmLink& crm;
    AddressPlayback& playback;
    SelectionUi& ui;
    // The running applications now (RunningAppsText), for the window-switch guard.
    std::function<std::string()> runningApps;
    // The local address-data component, in a local-data installation.
    LocalRecordSource* local = nullptr;
};

enum class SelectionResult {
    Delivered,       // the address went to its route
    WindowSwitched,  // the running applications changed since the activation: nothing fetched
    SameRow,         // the row was delivered already
    NoRecord,        // no row chosen, or the record could not be fetched: nothing delivered
};

// The message shown when the user switched windows since the activation.
std::string SwitchedWindowsMessage();

// pasteButton: 1 the first paste button, a double click or Enter; 2 the second paste button; 0 the
// advanced search. recordId: the record to fetch; empty for the selected row's.
SelectionResult SelectAddress(SelectionServices& s, LookupWindowState& window, int pasteButton,
                              const std::string& recordId);

}  // namespace kestro
