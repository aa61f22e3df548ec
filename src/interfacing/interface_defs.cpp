#include "interfacing/interface_defs.h"

#include <cstdio>
#include <optional>

#include "common/ansi_text.h"
#include "common/definitions_file.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/tags.h"
#include "common/user_files.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/user_definition_warnings.h"

namespace kestro {

const char* const kDefaultDefinition =
    ",,30,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,LINE3,{enter},,1,TOWN,{enter},,"
    "1,COUNTY,{enter},,1,POSTCODE,{enter},,";

namespace {

constexpr const char* kUserFile = kUserDefinitionsFileName;

// A server that answers without giving a definitions file is asked this many times in all;
// one that can't be reached is not asked again, so start-up never waits long.
constexpr int kDownloadAttempts = 3;
constexpr double kDownloadRetryPauseSeconds = 1.0;

// A record needs at least this many characters; a shorter rest of the file is trailing matter.
constexpr std::size_t kMinRecordChars = 10;

}  // namespace

InterfaceDefClass::InterfaceDefClass(Services& services) : services_(services), slots_(kDefinitionSlots) {
    for (int i = 0; i < kUserSlots; ++i) ClearUserSlot(i);
}

std::string InterfaceDefClass::DataPath(const std::string& name) const {
    return UserFilePath(services_.state, name);
}

void InterfaceDefClass::ClearUserSlot(int index) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.id = std::to_string(index);
    s.desc = "User Defined " + std::to_string(index + 1);
    s.windowDef.clear();
    s.def.clear();
}

std::vector<DefinitionRecord> ReadDefinitionRecords(std::string_view data, std::size_t most) {
    std::vector<DefinitionRecord> records;
    while (records.size() < most && data.size() >= kMinRecordChars) {
        const std::size_t before = data.size();
        DefinitionRecord record;
        record.id = GetBetweenTags("<ID>", data, "</ID>", true, "");
        record.desc = GetBetweenTags("<Desc>", data, "</Desc>", true, "");
        record.windowDef = GetBetweenTags("<WindowDef>", data, "</WindowDef>", true, "");
        record.def = GetBetweenTags("<def>", data, "</def>", true, "");
        // Nothing consumed: no further complete element, the rest is no record.
        if (data.size() == before) break;
        records.push_back(std::move(record));
    }
    return records;
}

void InterfaceDefClass::ReadRecords(std::string_view data, int first, int last) {
    std::vector<DefinitionRecord> records =
        ReadDefinitionRecords(data, static_cast<std::size_t>(last - first + 1));
    for (std::size_t i = 0; i < records.size(); ++i) {
        slots_[static_cast<std::size_t>(first) + i] = std::move(records[i]);
    }
}

void InterfaceDefClass::Init(const DefinitionsDownloader& download) {
    services_.state.CurrentStep = "InterfaceDefClass.Init : 1 ";
    for (auto& s : slots_) s = Slot{};
    for (int i = 0; i < kUserSlots; ++i) ClearUserSlot(i);
    DefinitionsVersion = 0.0;
    LastUpdated.clear();
    DefinitionsLoaded = false;
    DefinitionsRefusedProblem.clear();

    // The user file holds the user slots only: records from the 21st on belong to the downloaded
    // range and are left to the downloaded definitions.
    const std::string userPath = DataPath(kUserFile);
    if (FileExists(services_.files, userPath)) {
        if (auto bytes = services_.files.ReadAll(userPath)) {
            ReadRecords(DecodeExternalText(*bytes), 0, kUserSlots - 1);
        }
        // The user's definitions are used as they stand; what would have one refused as a download
        // is left in the error log for support.
        for (int i = 0; i < kUserSlots; ++i) {
            const Slot& s = slots_[static_cast<std::size_t>(i)];
            for (const std::string& w : UserDefinitionWarnings(s.windowDef, s.def)) {
                WriteErrorLog(services_, "Warning: user definition " + s.id + " (" + s.desc + "), used as it stands: " + w);
            }
        }
    }

    services_.state.CurrentStep = "InterfaceDefClass.Init : 3 ";
    RefusedDefinitionsVersion = VersionOf(ReadText(DataPath(kRefusedDefinitionsFileName)).value_or(""));
    std::optional<std::string> text;
    for (int attempt = 0;; ++attempt) {
        text = AcceptedDefinitionsText();
        if (text || attempt == kDownloadAttempts) break;
        if (attempt > 0) services_.clock.Sleep(kDownloadRetryPauseSeconds);
        WriteErrorLog(services_, "Cannot find " + DefinitionsFilePath(services_.state) + " so got from web server!");
        if (!download || !download()) break;
    }
    if (!text) {
        WriteErrorLog(services_, "No definitions downloaded: only the user definitions are in use");
        return;
    }

    services_.state.CurrentStep = "InterfaceDefClass.Init : 4 ";
    DefinitionsLoaded = true;
    DefinitionsVersion = VersionOf(*text);
    LastUpdated = GetBetweenTags("<LastUpdated>", *text, "</LastUpdated>");
    const std::string defData = GetBetweenTags("<DefData>", *text, "</DefData>");
    ReadRecords(defData, kUserSlots, kDefinitionSlots - 1);
}

std::optional<std::string> InterfaceDefClass::ReadText(const std::string& path) const {
    if (!FileExists(services_.files, path)) return std::nullopt;
    auto bytes = services_.files.ReadAll(path);
    if (!bytes) return std::nullopt;
    return DecodeExternalText(*bytes);
}

double InterfaceDefClass::VersionOf(const std::string& text) {
    return NumericValue(GetBetweenTags("<DefinitionsVersion>", text, "</DefinitionsVersion>"));
}

std::optional<std::string> InterfaceDefClass::AcceptedDefinitionsText() {
    const std::string path = DefinitionsReadPath(services_.files, services_.state);
    std::optional<std::string> text = ReadText(path);
    if (!text) return std::nullopt;
    // A file on disk passes the same check as a download: one written by an earlier version of
    // the program, or put there by hand, may hold definitions a download would no longer bring.
    const std::string problem = DownloadedDefinitionsProblem(*text);
    if (problem.empty()) return text;
    DefinitionsRefusedProblem = problem;
    RefusedDefinitionsVersion = VersionOf(*text);
    // Set aside under another name in one step, so that the file is either still there or gone
    // whole; a refused file kept from before makes room (a rename does not replace a file).
    const std::string refusedPath = DataPath(kRefusedDefinitionsFileName);
    if (services_.files.Exists(refusedPath)) services_.files.Remove(refusedPath);
    if (services_.files.Rename(path, refusedPath)) {
        WriteErrorLog(services_, std::string(kDefinitionsFileName) + " refused and set aside as " +
                                     kRefusedDefinitionsFileName + ": " + problem);
    } else {
        WriteErrorLog(services_, std::string(kDefinitionsFileName) + " refused and not loaded (it could not be set aside): " +
                                     problem);
    }
    return std::nullopt;
}

std::string InterfaceDefClass::GetID(int index) const {
    return InRange(index) ? slots_[static_cast<std::size_t>(index)].id : std::string();
}
std::string InterfaceDefClass::GetDecription(int index) const {
    return InRange(index) ? slots_[static_cast<std::size_t>(index)].desc : std::string();
}
std::string InterfaceDefClass::GetWindowDef(int index) const {
    return InRange(index) ? slots_[static_cast<std::size_t>(index)].windowDef : std::string();
}
std::string InterfaceDefClass::GetDef(int index) const {
    return InRange(index) ? slots_[static_cast<std::size_t>(index)].def : std::string();
}

bool InterfaceDefClass::SaveDefinitions(int index, const std::string& desc, const std::string& windowDef,
                                        const std::string& def) {
    if (!InRange(index)) return false;
    Slot& s = slots_[static_cast<std::size_t>(index)];
    if (s.id.empty()) s.id = std::to_string(index);
    s.desc = desc;
    s.windowDef = windowDef;
    s.def = def;
    return true;
}

bool InterfaceDefClass::SaveUserDefined() {
    services_.state.CurrentStep = "InterfaceDefClass.SaveUserDefined : 1 ";
    std::string out = "<LastUpdated>" + LogDateText(services_.clock.Now()) + "</LastUpdated>\r\n";
    for (int i = 0; i < kUserSlots; ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        out += "<ID>" + std::to_string(i) + "</ID><Desc>" + s.desc + "</Desc><WindowDef>" + s.windowDef +
               "</WindowDef><def>" + s.def + "</def>\r\n";
    }
    if (services_.files.WriteAtomically(DataPath(kUserFile), out)) return true;
    WriteErrorLog(services_, "Cannot write " + DataPath(kUserFile));
    return false;
}

bool InterfaceDefClass::Save(const std::string& text) {
    services_.state.CurrentStep = "InterfaceDefClass.Save : 1 ";
    const std::string problem = DownloadedDefinitionsProblem(text);
    if (!problem.empty()) {
        WriteErrorLog(services_, std::string("Downloaded definitions refused, ") + kDefinitionsFileName +
                                     " kept: " + problem);
        // Kept beside it, for support to look at, and so that this version is not fetched again.
        RefusedDefinitionsVersion = VersionOf(text);
        services_.files.WriteAtomically(DataPath(kRefusedDefinitionsFileName), text);
        return false;
    }
    if (WriteDefinitionsFile(services_, text)) return true;
    WriteErrorLog(services_, "Cannot write " + DefinitionsFilePath(services_.state));
    return false;
}

void InterfaceDefClass::DeleteUserDefinedSettings() {
    const std::string path = DataPath(kUserFile);
    if (services_.files.Exists(path)) services_.files.Remove(path);
}

namespace {
std::string SendFlagName(int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SendFlg%02d", index);
    return buf;
}
}  // namespace

void InterfaceDefClass::SendToServerFlag(int index) {
    if (index < 0 || index >= kUserSlots) return;
    WriteDataLog(services_, SendFlagName(index), "Send", "ss", "ss", "", "", "", "");
}

bool InterfaceDefClass::SendToServerIfNeedBe(int index, const std::string& windowTitle,
                                             const std::string& windowText,
                                             const DefinitionUploader& upload) {
    if (index < 0 || index >= kUserSlots || !upload) return false;
    const std::string flag = DataPath(SendFlagName(index) + ".log");
    if (!FileExists(services_.files, flag)) return false;
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    // The mark goes once the server has the definition, so that it is uploaded once and not at
    // every delivery; a failed upload keeps it for the next one.
    if (!upload(s.def, s.windowDef, s.desc, windowTitle, windowText)) return false;
    services_.files.Remove(flag);
    return true;
}

}  // namespace kestro
