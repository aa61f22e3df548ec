/*
 * Downloads, stores and loads the postcode-area, town and county lists of the advanced search's
 * boxes, and checks what is typed into those boxes. UpdateList fetches the lists and keeps them
 * only when whole; it writes the list file, then the version file, then removes the update marker.
 * loadcombodata fills the boxes once: it downloads with the window hidden when no list file
 * exists, reads the file (fetching again once when it is not whole), and starts a timer whose
 * ticks fill counties, towns and areas in turn. CheckForAddressUpdates writes the update marker
 * that becomes the load-new-lists option.
 */
#include "advsearch/lookup_lists.h"

#include <algorithm>
#include <exception>

#include "advsearch/advsearch_timer_ids.h"
#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/tags.h"
#include "common/text_utils.h"
#include "server/request_address.h"

namespace kestro {

namespace {

constexpr const char* kVersionStart = "<LookupListVersion>";
constexpr const char* kVersionEnd = "</LookupListVersion>";

constexpr const char* kUpdatedMessage = "The Lookup List has been updated...";
constexpr const char* kNotUpdatedMessage = "The Lookup List was not updated properly, please try later...";
constexpr const char* kLoadQuestion =
    "This option will download a new 'Lookup List' for the Advanced search functionality.\r\n\r\n"
    "This will only take a few seconds!  Continue?";
constexpr const char* kNeededForAdvancedLookup = " which is needed for the Advanced Lookup functionality!";

// The element is absent, or whole: its end tag follows its start tag.
bool AbsentOrClosed(std::string_view text, std::string_view name) {
    const auto start = text.find(StartTag(name));
    if (start == std::string_view::npos) return true;
    return text.find(EndTag(name), start) != std::string_view::npos;
}

bool Present(std::string_view text, std::string_view name) {
    return text.find(StartTag(name)) != std::string_view::npos;
}

// "Read as one text, lines joined": the line ends go, the lines run on.
std::string JoinLines(std::string text) {
    // Both CR and LF go: the two lines Leeds and York become LeedsYork.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
               text.end());
    return text;
}

// Swapping with an empty string gives the memory back, which clear() need not do.
void Release(std::string& text) { std::string().swap(text); }

}  // namespace

std::string LookupVersionFileText(std::string_view version) {
    // For version 12 the file holds <data><LookupListVersion>12</LookupListVersion></data> after
    // the XML declaration.
    return std::string("<?xml version=\"1.0\" ?><data>") + kVersionStart + std::string(version) + kVersionEnd +
           "</data>";
}

bool IsWholeLookupList(std::string_view text) {
    const auto version = text.find(kVersionStart);
    if (version == std::string_view::npos || text.find(kVersionEnd, version) == std::string_view::npos)
        return false;
    // At least one of the A, T and O elements must be present, and each present one closed: an A
    // start tag without its end tag fails.
    if (!Present(text, "A") && !Present(text, "T") && !Present(text, "O")) return false;
    return AbsentOrClosed(text, "A") && AbsentOrClosed(text, "T") && AbsentOrClosed(text, "O");
}

std::string LookupListsAddress(const std::string& base) {
    return RequestAddress(base + "/XMLService/GetLookups.aspx").Add("datatype", "1").Text();
}

void LookupLists::SetPath(const std::string& path) {
    listPath_ = PathIn(path, kLookupListFile);
    versionPath_ = PathIn(path, kLookupVersionFile);
    updatePath_ = PathIn(path, kLookupUpdateFile);
}

void LookupLists::NotifyChanged() {
    if (Changed) Changed();
}

void LookupLists::ReportFileError(const std::string& what, const std::string& path) {
    std::string text = "An error occured trying to " + what + " file " + path + kNeededForAdvancedLookup;
    // Only a failed write adds the hint about access.
    if (what == "write to") text += "   Please allow access to this file.";
    WriteErrorLog(link_.services, text);
    link_.ui.ShowMessage(text, MessageIcon::Exclamation, kAdvancedSearchTitle);
}

bool LookupLists::UpdateList(bool quiet) {
    Services& services = link_.services;
    services.state.CurrentStep = "AdvSearch.UpdateList";
    // The caption shows while the fetch runs and is cleared afterwards, whatever came back.
    window.BusyCaption = kDownloadingCaption;
    NotifyChanged();
    const std::string reply = link_.Fetch(LookupListsAddress(link_.addresses.BaseAddress()));
    window.BusyCaption.clear();
    NotifyChanged();

    // Only whole lists replace the stored ones: a reply cut off on the way would otherwise leave
    // lists that end early, marked as current.
    if (!IsWholeLookupList(reply)) {
        WriteErrorLog(services, "Lookup lists not updated, the reply was: " + FirstChars(reply, 200));
        if (!quiet) link_.ui.ShowMessage(kNotUpdatedMessage, MessageIcon::Information, kAdvancedSearchTitle);
        return false;
    }
    // The lists first, their version after them: should the second write fail, the old version makes
    // the next search offer the download again instead of passing new lists for old.
    if (!services.files.WriteAtomically(listPath_, reply)) {
        ReportFileError("write to", listPath_);
        return false;
    }
    // The version is read from the decoded reply; IsWholeLookupList has already found both of its
    // tags.
    const std::string version = GetBetweenTags(kVersionStart, DecodeExternalText(reply), kVersionEnd);
    if (!WriteTextFile(services.files, versionPath_, LookupVersionFileText(version))) {
        ReportFileError("write to", versionPath_);
        return false;
    }
    // The lists just stored are the server's current ones: a marker of newer lists (written by a
    // search before the first download, when no version was stored yet) would offer them again.
    KillUpdateFlag();
    window.LoadNewListsVisible = false;
    if (!quiet) link_.ui.ShowMessage(kUpdatedMessage, MessageIcon::Information, kAdvancedSearchTitle);
    return true;
}

void LookupLists::LoadUpdatedList() {
    link_.services.state.CurrentStep = "AdvSearch.LoadUpdatedList";
    if (!question_.AskYesNo(kLoadQuestion, kAdvancedSearchTitle)) return;
    if (!UpdateList(false)) return;
    window.FocusFirstVisibleInput = true;
    window.LoadNewListsVisible = false;
    KillUpdateFlag();
    // The user asked for the new lists: the boxes take them now rather than at the next run.
    window.PostcodeAreas.clear();
    loadcombodata();
}

void LookupLists::KillUpdateFlag() {
    FileSystem& files = link_.services.files;
    // A missing marker is no error; a marker that cannot be removed is only logged.
    if (files.Exists(updatePath_) && !files.Remove(updatePath_))
        WriteErrorLog(link_.services, "Cannot delete " + updatePath_);
}

std::string LookupLists::GetLookupListVersion() {
    FileSystem& files = link_.services.files;
    // No version file gives an empty version, which differs from any server version
    // CheckForAddressUpdates acts on.
    if (!FileExists(files, versionPath_)) return {};
    const auto bytes = files.ReadAll(versionPath_);
    if (!bytes) {
        ReportFileError("open", versionPath_);
        return {};
    }
    // Line ends are dropped first, so a version followed by a line break inside its element still
    // compares equal.
    return GetBetweenTags(kVersionStart, JoinLines(DecodeExternalText(*bytes)), kVersionEnd);
}

void LookupLists::CheckForAddressUpdates(const std::string& serverVersion) {
    // The check runs once per object; an empty server version does not use it up.
    if (versionChecked_ || serverVersion.empty()) return;
    link_.services.state.CurrentStep = "AdvSearch.CheckForAddressUpdates";
    // A matching version writes nothing; a different one is stored in the marker file.
    if (serverVersion != GetLookupListVersion() &&
        !WriteTextFile(link_.services.files, updatePath_, LookupVersionFileText(serverVersion))) {
        const std::string text = "An error occured trying to create file " + updatePath_ + kNeededForAdvancedLookup;
        WriteErrorLog(link_.services, text);
        link_.ui.ShowMessage(text, MessageIcon::Exclamation, kAdvancedSearchTitle);
    }
    // Set even after a failed write, so the message is not repeated on every search.
    versionChecked_ = true;
}

bool LookupLists::DownloadHidden() {
    // UpdateList runs quietly here, with no message boxes, while the window is hidden.
    window.WindowHidden = true;
    NotifyChanged();
    const bool downloaded = UpdateList(true);
    window.WindowHidden = false;
    NotifyChanged();
    return downloaded;
}

bool LookupLists::ReadListFile() {
    // Released first, so a failed read leaves all three empty.
    Release(areas_);
    Release(towns_);
    Release(counties_);
    const auto bytes = link_.services.files.ReadAll(listPath_);
    if (!bytes) {
        ReportFileError("open", listPath_);
        return false;
    }
    const std::string text = JoinLines(DecodeExternalText(*bytes));
    if (!IsWholeLookupList(text)) return false;
    areas_ = ElementValue(text, "A");
    towns_ = ElementValue(text, "T");
    counties_ = ElementValue(text, "O");
    return true;
}

void LookupLists::loadcombodata() {
    Services& services = link_.services;
    services.state.CurrentStep = "AdvSearch.loadcombodata";
    // The load-new-lists option follows the marker on every call, even when the boxes are already
    // filled.
    window.LoadNewListsVisible = FileExists(services.files, updatePath_);
    // Filled boxes are kept; a caller wanting a reload empties PostcodeAreas first.
    if (!window.PostcodeAreas.empty()) return;

    bool downloaded = false;
    if (!FileExists(services.files, listPath_)) {
        if (!DownloadHidden()) {
            WriteErrorLog(services, "The lookup lists could not be downloaded: the advanced search's lists stay empty");
            return;
        }
        downloaded = true;
    }
    // Emptied so a reload replaces the entries instead of adding to them.
    window.PostcodeAreas.clear();
    window.Towns.clear();
    window.Counties.clear();
    // A file cut short or not a list file at all (an old download, a disk fault) is fetched again, once.
    if (!ReadListFile()) {
        if (!downloaded) WriteErrorLog(services, listPath_ + " holds no whole lookup lists: fetching them again");
        // A file just downloaded is not fetched again; otherwise one hidden download and a second
        // read are tried before giving up.
        if (downloaded || !DownloadHidden() || !ReadListFile()) {
            WriteErrorLog(services, listPath_ + " holds no whole lookup lists: the advanced search's lists stay empty");
            return;
        }
    }
    // The first tick raises the step to 1.
    window.LoadStep = 0;
    window.LoadTimerOn = true;
    timers_.Start(kLoadCombosTimer, kLoadCombosMs);
}

void LookupLists::LoadTimer_Tick() {
    if (!window.LoadTimerOn) {
        timers_.Stop(kLoadCombosTimer);  // a tick that was on its way when the timer stopped
        return;
    }
    // Step 1 fills the counties, 2 the towns and 3 the areas, after which the timer stops; each
    // raw list is released once used.
    ++window.LoadStep;
    switch (window.LoadStep) {
        case 1:
            loadCombo(counties_, window.Counties);
            Release(counties_);
            break;
        case 2:
            loadCombo(towns_, window.Towns);
            Release(towns_);
            break;
        default:
            loadCombo(areas_, window.PostcodeAreas);
            Release(areas_);
            timers_.Stop(kLoadCombosTimer);
            window.LoadTimerOn = false;
            break;
    }
}

void LookupLists::loadCombo(std::string_view list, std::vector<std::string>& combo) {
    for (;;) {
        const auto comma = list.find(',');
        const std::string_view entry = TrimBlanks(list.substr(0, comma));
        // Entries are split at commas and trimmed; the first empty one ends the list, so "Leeds,
        // ,York" gives only Leeds.
        if (entry.empty()) return;
        combo.emplace_back(entry);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
}

const std::vector<std::string>& LookupLists::Entries(ListBox box) const {
    switch (box) {
        case ListBox::Town: return window.Towns;
        case ListBox::County: return window.Counties;
        case ListBox::PostcodeArea: break;
    }
    // PostcodeArea, and any value outside the three, gets the areas.
    return window.PostcodeAreas;
}

TypeAheadResult LookupLists::Inp_KeyPress(ListBox box, const ComboEdit& edit, char32_t key) {
    try {
        return AutoCompleteComboBox(edit, Entries(box), key);
    } catch (const std::exception& e) {
        WriteErrorLog(link_.services, std::string("Failed: AutoCompleteComboBox due to : ") + e.what());
        TypeAheadResult untouched;
        untouched.edit = edit;
        return untouched;
    }
}

LeavingCheck LookupLists::Inp_Validate(ListBox box, const std::string& text) {
    LeavingCheck check;
    // Empty text or an exact entry returns the check as default-constructed.
    if (MayLeaveCombo(text, Entries(box))) return check;
    link_.ui.Beep();
    check.keepFocus = true;
    check.warning = kOnlyListValuesWarning;
    return check;
}

}  // namespace kestro
