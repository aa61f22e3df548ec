#pragma once
// The interface definitions: how to recognise a target application (its window definition) and how
// to type an address into it (its definition string). The user's own definitions live in
// "UserDefinitions.xml" (slots 0 to 19), the ones downloaded from the lookup server in
// "Definitions.xml" (slots 20 upward). One instance lives for the whole run.
// The store and its files are in interface_defs.cpp, the editor's condition labels in
// condition_labels.cpp, the matching and the playback of the chosen definition in
// definition_matching.cpp.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/services.h"
#include "interfacing/playback.h"
#include "common/window_information.h"

namespace kestro {

// The user's own definitions (slots 0 to 19), in the installation folder.
inline constexpr const char* kUserDefinitionsFileName = "UserDefinitions.xml";

inline constexpr int kDefinitionSlots = 1001;
inline constexpr int kUserSlots = 20;

// Used when no definition matches: every address field from company to postcode, each followed by
// Enter, as one key sequence each with a time base of 30 ms.
extern const char* const kDefaultDefinition;

// Asks the lookup server for the definitions and writes "Definitions.xml" (the server request
// `UpdateDefintions`); false when the server could not be reached or refused.
using DefinitionsDownloader = std::function<bool()>;
// Uploads one user definition (the server request `SendDefTOServer` with D = the definition string,
// W = the window definition, De = the description, and Ti, Wt the window texts of the activation);
// false when the upload failed.
using DefinitionUploader =
    std::function<bool(const std::string& d, const std::string& w, const std::string& de,
                       const std::string& ti, const std::string& wt)>;

// One definition as the files keep it.
struct DefinitionRecord {
    std::string id, desc, windowDef, def;
};

// The records of a definitions file's data (<ID>, <Desc>, <WindowDef>, <def> in turn), at most
// `most` of them: reading stops when fewer than 10 characters remain or no complete element is left.
std::vector<DefinitionRecord> ReadDefinitionRecords(std::string_view data, std::size_t most);

// True when every condition of the window definition holds for the window description (its texts in
// upper case, as the activation leaves them). The one test of a window definition: the matching
// and the check of downloaded definitions both use it.
bool WindowDefinitionHolds(std::string_view windowDef, const WindowInformation& info);

class InterfaceDefClass {
public:
    explicit InterfaceDefClass(Services& services);

    // --- The store ---------------------------------------------------------------------------
    // Loads "UserDefinitions.xml" into the user slots (or empty user slots without it) and
    // "Definitions.xml" into slots 20 upward. "Definitions.xml" passes the check of downloaded
    // definitions first: a file that fails is set aside as "Definitions.refused.xml" (the error log
    // says why) and counts as missing. While "Definitions.xml" is missing it asks the downloader, a
    // few times at most, and carries on with the user definitions when the server can't provide it.
    // A broken file loads what can be read.
    void Init(const DefinitionsDownloader& download = {});

    // The texts of a slot; empty for an index outside 0 to 1000.
    std::string GetID(int index) const;
    std::string GetDecription(int index) const;
    std::string GetWindowDef(int index) const;
    std::string GetDef(int index) const;

    // Stores the three texts in the slot (in memory only). False for an index outside 0 to 1000.
    bool SaveDefinitions(int index, const std::string& desc, const std::string& windowDef,
                         const std::string& def);
    // Writes "UserDefinitions.xml" from the user slots, replacing the file in one step.
    bool SaveUserDefined();
    // Replaces "Definitions.xml" with the text received from the server, in one step, once it
    // has passed the check of downloaded definitions (downloaded_definitions.h). A refused text is
    // not saved: the old file stays, the error log says why, the text is kept as
    // "Definitions.refused.xml" with its version remembered, and the result is false.
    bool Save(const std::string& text);
    // Deletes "UserDefinitions.xml" when it exists.
    void DeleteUserDefinedSettings();

    // Marks a user slot for upload: the data log "SendFlg" + two digits + ".log".
    void SendToServerFlag(int index);
    // When the user slot is marked, uploads its texts with the window texts of the activation
    // and, when the upload succeeds, removes the mark. True when an upload succeeded.
    bool SendToServerIfNeedBe(int index, const std::string& windowTitle, const std::string& windowText,
                              const DefinitionUploader& upload);

    // Splits a condition at its first "=": the keyword keeps the "="; without "=" the whole
    // condition is the keyword and the text is empty.
    static void GetCommandAndParm(std::string_view condition, std::string& keyword, std::string& text);

    // The editor's condition lists. The first condition of a window definition is an operator
    // ("=", "+", ">"); each further one a keyword ("FC_MC=" ...). Lists are filled with labels.
    static void GetCommandAndParmForComboLoadMain(std::vector<std::string>& combo);
    static void GetCommandAndParmForComboLoad(std::vector<std::string>& combo);
    // The label of an operator (firstCondition) or keyword; empty when unknown.
    static std::string GetCommandAndParmForCombo(std::string_view keyword, bool firstCondition);
    // The operator (firstCondition) or keyword of a label; empty when unknown.
    static std::string GetCommandFromCombo(std::string_view label, bool firstCondition);

    double DefinitionsVersion = 0.0;
    std::string LastUpdated;
    // Held for the server requests: the program version text ("3.0100") and the application
    // number the start-up gives this installation.
    std::string ProgramVersion;
    long ApplicationNumber = 0;
    // True when "Definitions.xml" was found (or downloaded) by the last Init.
    bool DefinitionsLoaded = false;
    // Why the last Init refused the "Definitions.xml" it found; empty when it did not.
    std::string DefinitionsRefusedProblem;
    // The version of the last set refused ("Definitions.refused.xml"), which the program doesn't
    // download again; 0 for none. A refused set stays in the installation folder rather than in the
    // user's settings because Definitions.xml is the installation's: every user of a shared folder
    // would otherwise fetch and refuse the same set again.
    double RefusedDefinitionsVersion = 0.0;

    // --- The matching ------------------------------------------------------------------------
    // Chooses the definition for the window description (all texts in upper case, FirstWindowText
    // set beforehand); without a match the default definition. CurrentMode becomes "COMMAND".
    // True when a definition matched.
    bool ProcessWindowInformation(const std::string& foregroundTitle, const std::string& childTitle,
                                  const std::string& childText, const std::string& runningApps);
    // The same for the description collected at the activation (FirstWindowText taken from it).
    bool ProcessWindowInformation(const WindowInformation& info);
    // The first slot whose window definition holds; sets the Current... values and returns true,
    // or changes nothing and returns false.
    bool GetDefintionWhichMatches(const std::string& foregroundTitle, const std::string& childTitle,
                                  const std::string& childText, const std::string& runningApps);
    // The slot chosen by the last successful GetDefintionWhichMatches; -1 for none.
    int CurrentSlot = -1;

    // The window tree text of the last activation, read by the "FC_TEXT=" condition.
    std::string FirstWindowText;

    std::string CurrentDefinition = kDefaultDefinition;
    std::string AppDescription = "Anything";
    std::string SecondButtonDescription;
    std::string AppDescriptionVariant = "Anything";
    long CurrentDefID = 0;
    std::string CurrentMode;

    // --- The playback ------------------------------------------------------------------------
    // Types the address into the target as CurrentDefinition prescribes, for paste button 1 or 2;
    // with allUpperCase (the program's all-upper-case option) every field in upper case.
    PlaybackResult PlayCommandLine(int pasteButton, const PlaybackAddress& address,
                                   const PlaybackWindow& window, PlaybackDesktop& desktop,
                                   bool allUpperCase = false);

private:
    using Slot = DefinitionRecord;
    static bool InRange(int index) { return index >= 0 && index < kDefinitionSlots; }
    void ClearUserSlot(int index);
    // Reads records of <ID>, <Desc>, <WindowDef>, <def> into slots first..last.
    void ReadRecords(std::string_view data, int first, int last);
    // A file of the user's own (UserDefinitions.xml, the refused set, the upload marks).
    std::string DataPath(const std::string& name) const;
    // The file's text (UTF-8, or Windows-1252 for an older file); nothing when it is missing.
    std::optional<std::string> ReadText(const std::string& path) const;
    // The numeric value of a definitions text's <DefinitionsVersion>; 0 without one.
    static double VersionOf(const std::string& text);
    // The text of "Definitions.xml" once it has passed the check; nothing when the file is missing
    // or refused (and then set aside).
    std::optional<std::string> AcceptedDefinitionsText();

    Services& services_;
    std::vector<Slot> slots_;
};

}  // namespace kestro
