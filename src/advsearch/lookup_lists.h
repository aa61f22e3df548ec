#pragma once
// The advanced search's lookup lists: postcode areas, towns and counties, downloaded from the lookup
// server into lookup.xml with their version in lookupVersion.xml, checked against the version every
// search reply announces (lookupUpdate.xml marks newer lists), and loaded into the panel's three list
// boxes one box per timer tick. The panel renders LookupListsState and forwards its events here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "advsearch/combo_typeahead.h"
#include "platform/window_timers.h"
#include "server/server_link.h"

namespace kestro {

inline constexpr const char* kLookupListFile = "lookup.xml";
inline constexpr const char* kLookupVersionFile = "lookupVersion.xml";
inline constexpr const char* kLookupUpdateFile = "lookupUpdate.xml";

// The title of the lists' message boxes and question.
inline constexpr const char* kAdvancedSearchTitle = "Advanced Search";
// The window's caption while the lists download.
inline constexpr const char* kDownloadingCaption = "Downloading Data, please wait...";

// The panel's three list boxes.
enum class ListBox {
    PostcodeArea,  // InpPostcodeComb, from <A>
    Town,          // InpTownComb, from <T>
    County,        // InpCountiesComb, from <O>
};

// What the panel shows of the lists; the window renders it.
struct LookupListsState {
    std::vector<std::string> PostcodeAreas;  // InpPostcodeComb's entries, in order
    std::vector<std::string> Towns;          // InpTownComb's
    std::vector<std::string> Counties;       // InpCountiesComb's
    bool LoadNewListsVisible = false;        // the button ADVSearchLoadNewLists
    bool WindowHidden = false;               // the panel's window, hidden while the lists first download
    // While not empty, the window's caption; empty: the window's own caption.
    std::string BusyCaption;
    // Set when the focus should go back into the panel's first visible input; the window clears it.
    bool FocusFirstVisibleInput = false;
    bool LoadTimerOn = false;  // the load timer LoadCombos (kLoadCombosTimer)
    int LoadStep = 0;          // the boxes the load timer has filled: 1 counties, 2 towns, 3 postcode areas
};

// The lists' question is asked in a yes/no box with the information icon, which ServerUi's
// AskYesNo (question icon) does not offer. True for Yes.
class InformationQuestion {
public:
    virtual ~InformationQuestion() = default;
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// What the panel shows when a box is left.
struct LeavingCheck {
    bool keepFocus = false;  // the focus stays in the box (the beep has sounded)
    std::string warning;     // for the panel's bottom warning label; empty when the box may be left
};

class LookupLists {
public:
    // Messages, the beep and the list request go through link; the load timer through timers.
    LookupLists(ServerLink& link, WindowTimers& timers, InformationQuestion& question)
        : link_(link), timers_(timers), question_(question) {}

    LookupListsState window;
    // Called when the state changes before a server request, so that the window shows the caption
    // (or hides) while the request waits.
    std::function<void()> Changed;

    // The folder of the three files (the user's folder).
    void SetPath(const std::string& path);
    // Downloads the lists. A reply holding the version and the three lists whole is stored: lookup.xml
    // unchanged, then lookupVersion.xml. Unless quiet, says whether the lists were updated.
    bool UpdateList(bool quiet);
    // The user's button: asks first; after a download, the focus goes back to the panel, the button
    // hides, lookupUpdate.xml goes and the boxes are filled again from the new lists.
    void LoadUpdatedList();
    // Deletes lookupUpdate.xml if it exists.
    void KillUpdateFlag();
    // The version in lookupVersion.xml; empty when the file is missing.
    std::string GetLookupListVersion();
    // A search reply's <LookupListVersion>: once per run, a version other than the stored one writes
    // lookupUpdate.xml. The same signature as LookupListCheck's, for the search to call.
    void CheckForAddressUpdates(const std::string& serverVersion);
    // Makes sure the boxes are filled: shows the button when lookupUpdate.xml exists, downloads
    // lookup.xml quietly when it is missing or broken (at most once a call), reads the lists and starts
    // the load timer.
    void loadcombodata();
    // The load timer's tick: counties, then towns, then postcode areas; then the timer stops.
    void LoadTimer_Tick();
    // Adds the entries of a comma list to a box: each trimmed, up to the first empty entry.
    static void loadCombo(std::string_view list, std::vector<std::string>& combo);

    // A key press in a box: the type-ahead over the box's entries. A failure is logged and leaves
    // the key to the box.
    TypeAheadResult Inp_KeyPress(ListBox box, const ComboEdit& edit, char32_t key);
    // Leaving a box with text in it: refused, with the beep and the warning, unless the text is one
    // of its entries.
    LeavingCheck Inp_Validate(ListBox box, const std::string& text);

    const std::vector<std::string>& Entries(ListBox box) const;
    // The three files' paths.
    const std::string& ListPath() const { return listPath_; }
    const std::string& VersionPath() const { return versionPath_; }
    const std::string& UpdatePath() const { return updatePath_; }

private:
    void NotifyChanged();
    // UpdateList quietly with the window hidden.
    bool DownloadHidden();
    // Reads lookup.xml into the list texts; false when it can't be read or is not a whole list file.
    bool ReadListFile();
    void ReportFileError(const std::string& what, const std::string& path);

    ServerLink& link_;
    WindowTimers& timers_;
    InformationQuestion& question_;
    std::string listPath_ = kLookupListFile;
    std::string versionPath_ = kLookupVersionFile;
    std::string updatePath_ = kLookupUpdateFile;
    // The list texts as read from lookup.xml.
    std::string areas_;
    std::string towns_;
    std::string counties_;
    bool versionChecked_ = false;
};

// The one-line form of lookupVersion.xml and lookupUpdate.xml.
std::string LookupVersionFileText(std::string_view version);

// True when the text is a whole list document: <LookupListVersion> with its end tag, and at least one
// of <A>, <T>, <O>, each with its end tag after it (a cut-off file or reply fails).
bool IsWholeLookupList(std::string_view text);

// The list request's address under a base address.
std::string LookupListsAddress(const std::string& base);

}  // namespace kestro
