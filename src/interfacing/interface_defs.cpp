#include "interfacing/interface_defs.h"

#include <cstdio>

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/tags.h"
#include "interfacing/text_case.h"

namespace kestro {

const char* const kDefaultDefinition =
    ",,30,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,LINE3,{enter},,1,TOWN,{enter},,"
    "1,COUNTY,{enter},,1,POSTCODE,{enter},,";

namespace {

constexpr const char* kUserFile = "UserDefinitions.xml";
constexpr const char* kDefinitionsFile = "Definitions.xml";

// A server that answers without giving a definitions file is asked this many times in all;
// one that can't be reached is not asked again, so start-up never waits long.
constexpr int kDownloadAttempts = 3;
constexpr double kDownloadRetryPauseSeconds = 1.0;

// A record needs at least this many characters; a shorter rest of the file is trailing matter.
constexpr std::size_t kMinRecordChars = 10;

struct Label {
    const char* keyword;
    const char* label;
};

const Label kFirstConditionLabels[] = {
    {"=", "A:Application Title Starts with"},
    {"+", "A:Application title contains"},
    {">", "B:Applications running must contain"},
};

const Label kConditionLabels[] = {
    {"FC_MC=", "A:Application title must contain"},
    {"FC_ST=", "A:Application title must Start with"},
    {"FC_NOT_MC=", "A:Application title must NOT contain"},
    {"CW_MC=", "C:Focus Child Window Title must contain"},
    {"CW_ST=", "C:Focus Child Window Title must Start with"},
    {"FC_TEXT=", "D:Any Text in first window"},
    {"WN_MC=", "B:Applications running must contain"},
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

std::string FirstCommaField(std::string_view text, int index) {
    auto parts = SplitAtCommas(text);
    return index < static_cast<int>(parts.size()) ? std::string(parts[static_cast<std::size_t>(index)])
                                                  : std::string();
}

// The window description as the further conditions compare it: without regard to case.
struct UpperInfo {
    std::string foregroundTitle, childTitle, childText, firstWindowText, runningApps;
};

}  // namespace

InterfaceDefClass::InterfaceDefClass(Services& services) : services_(services), slots_(kDefinitionSlots) {
    for (int i = 0; i < kUserSlots; ++i) ClearUserSlot(i);
}

std::string InterfaceDefClass::DataPath(const std::string& name) const {
    return PathIn(services_.state.InstallPath, name);
}

void InterfaceDefClass::ClearUserSlot(int index) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.id = std::to_string(index);
    s.desc = "User Defined " + std::to_string(index + 1);
    s.windowDef.clear();
    s.def.clear();
}

void InterfaceDefClass::ReadRecords(std::string_view data, int first, int last) {
    for (int i = first; i <= last && data.size() >= kMinRecordChars; ++i) {
        const std::size_t before = data.size();
        Slot record;
        record.id = GetBetweenTags("<ID>", data, "</ID>", true, "");
        record.desc = GetBetweenTags("<Desc>", data, "</Desc>", true, "");
        record.windowDef = GetBetweenTags("<WindowDef>", data, "</WindowDef>", true, "");
        record.def = GetBetweenTags("<def>", data, "</def>", true, "");
        // Nothing consumed: no further complete element, the rest is no record.
        if (data.size() == before) break;
        slots_[static_cast<std::size_t>(i)] = std::move(record);
    }
}

void InterfaceDefClass::Init(const DefinitionsDownloader& download) {
    services_.state.CurrentStep = "InterfaceDefClass.Init : 1 ";
    for (auto& s : slots_) s = Slot{};
    for (int i = 0; i < kUserSlots; ++i) ClearUserSlot(i);
    DefinitionsVersion = 0.0;
    LastUpdated.clear();
    DefinitionsLoaded = false;

    // The user file holds the user slots only: records from the 21st on belong to the downloaded
    // range and are left to the downloaded definitions.
    const std::string userPath = DataPath(kUserFile);
    if (FileExists(services_.files, userPath)) {
        if (auto bytes = services_.files.ReadAll(userPath)) {
            ReadRecords(DecodeExternalText(*bytes), 0, kUserSlots - 1);
        }
    }

    services_.state.CurrentStep = "InterfaceDefClass.Init : 3 ";
    const std::string defsPath = DataPath(kDefinitionsFile);
    for (int attempt = 1; !FileExists(services_.files, defsPath) && attempt <= kDownloadAttempts; ++attempt) {
        if (attempt > 1) services_.clock.Sleep(kDownloadRetryPauseSeconds);
        WriteErrorLog(services_, "Cannot find " + services_.state.InstallPath + "\\" + kDefinitionsFile +
                                     " so got from web server!");
        if (!download || !download()) break;
    }
    if (!FileExists(services_.files, defsPath)) {
        WriteErrorLog(services_, "No definitions downloaded: only the user definitions are in use");
        return;
    }

    services_.state.CurrentStep = "InterfaceDefClass.Init : 4 ";
    auto bytes = services_.files.ReadAll(defsPath);
    if (!bytes) return;
    const std::string text = DecodeExternalText(*bytes);
    DefinitionsLoaded = true;
    DefinitionsVersion = NumericValue(GetBetweenTags("<DefinitionsVersion>", text, "</DefinitionsVersion>"));
    LastUpdated = GetBetweenTags("<LastUpdated>", text, "</LastUpdated>");
    const std::string defData = GetBetweenTags("<DefData>", text, "</DefData>");
    ReadRecords(defData, kUserSlots, kDefinitionSlots - 1);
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
    if (services_.files.WriteAtomically(DataPath(kDefinitionsFile), text)) return true;
    WriteErrorLog(services_, "Cannot write " + DataPath(kDefinitionsFile));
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

void InterfaceDefClass::GetCommandAndParm(std::string_view condition, std::string& keyword,
                                          std::string& text) {
    const std::size_t eq = condition.find('=');
    if (eq == std::string_view::npos) {
        keyword = std::string(condition);
        text.clear();
        return;
    }
    keyword = std::string(condition.substr(0, eq + 1));
    text = std::string(condition.substr(eq + 1));
}

void InterfaceDefClass::GetCommandAndParmForComboLoadMain(std::vector<std::string>& combo) {
    combo.clear();
    for (const auto& l : kFirstConditionLabels) combo.emplace_back(l.label);
}

void InterfaceDefClass::GetCommandAndParmForComboLoad(std::vector<std::string>& combo) {
    combo.clear();
    for (const auto& l : kConditionLabels) combo.emplace_back(l.label);
}

std::string InterfaceDefClass::GetCommandAndParmForCombo(std::string_view keyword, bool firstCondition) {
    if (firstCondition) {
        for (const auto& l : kFirstConditionLabels) {
            if (keyword == l.keyword) return l.label;
        }
        return {};
    }
    const std::string upper = UpperCaseText(keyword);
    for (const auto& l : kConditionLabels) {
        if (upper == l.keyword) return l.label;
    }
    return {};
}

std::string InterfaceDefClass::GetCommandFromCombo(std::string_view label, bool firstCondition) {
    if (firstCondition) {
        for (const auto& l : kFirstConditionLabels) {
            if (label == l.label) return l.keyword;
        }
        return {};
    }
    for (const auto& l : kConditionLabels) {
        if (label == l.label) return l.keyword;
    }
    return {};
}

// --- Matching ------------------------------------------------------------------------------------

bool InterfaceDefClass::ProcessWindowInformation(const std::string& foregroundTitle,
                                                 const std::string& childTitle, const std::string& childText,
                                                 const std::string& runningApps) {
    const bool matched = GetDefintionWhichMatches(foregroundTitle, childTitle, childText, runningApps);
    if (!matched) {
        CurrentDefinition = kDefaultDefinition;
        AppDescription = "Anything";
        SecondButtonDescription.clear();
        AppDescriptionVariant = "Anything";
        CurrentSlot = -1;
    }
    CurrentMode = "COMMAND";
    return matched;
}

bool InterfaceDefClass::ProcessWindowInformation(const WindowInformation& info) {
    FirstWindowText = info.FirstWindowText;
    return ProcessWindowInformation(info.ForegroundTitle, info.ChildTitle, info.ChildText, info.RunningApps);
}

namespace {

// The first condition compares its text exactly as stored with the upper-case window description,
// so only a text stored in upper case can match.
bool FirstConditionHolds(std::string_view condition, const std::string& foregroundTitle,
                         const std::string& runningApps) {
    if (CharCount(condition) < 3) return false;
    const std::string_view text = condition.substr(1);
    switch (condition[0]) {
        case '=': return StartsWith(foregroundTitle, text);
        case '+': return Contains(foregroundTitle, text);
        case '>': return Contains(runningApps, text);
        default: return false;
    }
}

// The further conditions compare keyword and text without regard to case.
bool FurtherConditionHolds(std::string_view condition, const UpperInfo& info) {
    std::string keyword, text;
    InterfaceDefClass::GetCommandAndParm(condition, keyword, text);
    keyword = UpperCaseText(keyword);
    text = UpperCaseText(text);
    if (keyword == "FC_MC=") return Contains(info.foregroundTitle, text);
    if (keyword == "FC_NOT_MC=") return !Contains(info.foregroundTitle, text);
    if (keyword == "FC_ST=") return StartsWith(info.foregroundTitle, text);
    if (keyword == "CW_MC=") return Contains(info.childTitle, text);
    if (keyword == "CW_ST=") return StartsWith(info.childTitle, text);
    if (keyword == "FC_TEXT=") return Contains(info.childText, text) || Contains(info.firstWindowText, text);
    if (keyword == "WN_MC=") return Contains(info.runningApps, text);
    return true;  // an unknown keyword does not stand in the way
}

}  // namespace

bool InterfaceDefClass::GetDefintionWhichMatches(const std::string& foregroundTitle,
                                                 const std::string& childTitle, const std::string& childText,
                                                 const std::string& runningApps) {
    services_.state.CurrentStep = "GetDefintionWhichMatches : 1 ";
    UpperInfo upper;
    bool upperReady = false;
    for (int i = 0; i < kDefinitionSlots; ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.def.empty()) continue;
        const auto conditions = SplitAtCommas(s.windowDef);
        if (!FirstConditionHolds(conditions[0], foregroundTitle, runningApps)) continue;
        if (conditions.size() > 1 && !upperReady) {
            upper = {UpperCaseText(foregroundTitle), UpperCaseText(childTitle), UpperCaseText(childText),
                     UpperCaseText(FirstWindowText), UpperCaseText(runningApps)};
            upperReady = true;
        }
        bool holds = true;
        for (std::size_t c = 1; c < conditions.size() && holds; ++c)
            holds = FurtherConditionHolds(conditions[c], upper);
        if (!holds) continue;

        CurrentSlot = i;
        CurrentDefinition = s.def;
        AppDescriptionVariant = s.desc;
        const double id = NumericValue(s.id);
        CurrentDefID = (id > -2147483648.0 && id < 2147483648.0) ? static_cast<long>(id) : 0;
        AppDescription = FirstCommaField(s.def, 0);
        SecondButtonDescription = FirstCommaField(s.def, 1);
        if (s.def == "GOLDMINE_DDE") AppDescription = "Goldmine";
        return true;
    }
    return false;
}

// --- Playback ------------------------------------------------------------------------------------

PlaybackResult InterfaceDefClass::PlayCommandLine(int pasteButton, const PlaybackAddress& address,
                                                  const PlaybackWindow& window, PlaybackDesktop& desktop) {
    services_.state.CurrentStep = "PlayCommandLine : 1 ";
    WriteDebugLog(services_, "PlayCommandLine:step1", CurrentDefinition);
    return PlayDefinition(CurrentDefinition, pasteButton, address, window, desktop);
}

}  // namespace kestro
