// Choosing the interface definition for the window of an activation, and playing the chosen one.
#include <string>
#include <string_view>
#include <vector>

#include "common/logs.h"
#include "common/numbers.h"
#include "common/text_case.h"
#include "interfacing/interface_defs.h"

namespace kestro {

namespace {

// substr clamps to the text, so a prefix longer than the text never matches.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Counts UTF-8 code points by skipping continuation bytes: "=é" is three bytes but two characters.
std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Always yields at least one part: "" gives one empty part, and "a,,b" gives "a", "" and "b".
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

// An index past the last part gives an empty string.
std::string FirstCommaField(std::string_view text, int index) {
    auto parts = SplitAtCommas(text);
    return index < static_cast<int>(parts.size()) ? std::string(parts[static_cast<std::size_t>(index)])
                                                  : std::string();
}

// The first condition compares its text exactly as stored with the upper-case window description,
// so only a text stored in upper case can match.
bool FirstConditionHolds(std::string_view condition, const std::string& foregroundTitle,
                         const std::string& runningApps) {
    // The operator plus at least two characters are needed, so "=A" never holds.
    if (CharCount(condition) < 3) return false;
    const std::string_view text = condition.substr(1);
    switch (condition[0]) {
        case '=': return StartsWith(foregroundTitle, text);
        case '+': return Contains(foregroundTitle, text);
        case '>': return Contains(runningApps, text);
        default: return false;
    }
}

// Tests window definitions against one window description. The further conditions compare keyword
// and text without regard to case; the description's texts are upper-cased for them once, at the
// first definition that has any.
class ConditionTest {
public:
    // Keeps references to the five texts, so a ConditionTest must not outlive them.
    ConditionTest(const std::string& foregroundTitle, const std::string& childTitle, const std::string& childText,
                  const std::string& firstWindowText, const std::string& runningApps)
        : info_{foregroundTitle, childTitle, childText, firstWindowText, runningApps} {}

    bool Holds(std::string_view windowDef) {
        const auto conditions = SplitAtCommas(windowDef);
        // SplitAtCommas yields at least one part, so conditions[0] always exists. Every condition
        // must hold, and the first one that fails ends the test.
        if (!FirstConditionHolds(conditions[0], info_.foregroundTitle, info_.runningApps)) return false;
        for (std::size_t c = 1; c < conditions.size(); ++c) {
            if (!FurtherConditionHolds(conditions[c])) return false;
        }
        return true;
    }

private:
    bool FurtherConditionHolds(std::string_view condition) {
        // The texts are upper-cased once per ConditionTest and reused for every definition tested
        // with it.
        if (!upperReady_) {
            upper_ = {UpperCaseText(info_.foregroundTitle), UpperCaseText(info_.childTitle),
                      UpperCaseText(info_.childText), UpperCaseText(info_.firstWindowText),
                      UpperCaseText(info_.runningApps)};
            upperReady_ = true;
        }
        std::string keyword, text;
        InterfaceDefClass::GetCommandAndParm(condition, keyword, text);
        // Keyword and text are both upper-cased, so "fc_mc=ledger" matches the title "LEDGER -
        // Accounts".
        keyword = UpperCaseText(keyword);
        text = UpperCaseText(text);
        const Upper& u = upper_;
        if (keyword == "FC_MC=") return Contains(u.foregroundTitle, text);
        if (keyword == "FC_NOT_MC=") return !Contains(u.foregroundTitle, text);
        if (keyword == "FC_ST=") return StartsWith(u.foregroundTitle, text);
        if (keyword == "CW_MC=") return Contains(u.childTitle, text);
        if (keyword == "CW_ST=") return StartsWith(u.childTitle, text);
        // FC_TEXT holds when either the focus child's text or the first window's text contains the
        // text.
        if (keyword == "FC_TEXT=") return Contains(u.childText, text) || Contains(u.firstWindowText, text);
        if (keyword == "WN_MC=") return Contains(u.runningApps, text);
        return true;  // an unknown keyword does not stand in the way
    }

    struct Texts {
        const std::string &foregroundTitle, &childTitle, &childText, &firstWindowText, &runningApps;
    };
    struct Upper {
        std::string foregroundTitle, childTitle, childText, firstWindowText, runningApps;
    };
    const Texts info_;
    Upper upper_;
    bool upperReady_ = false;
};

}  // namespace

// Each call builds a fresh test, so the texts are upper-cased again whenever a further condition
// is reached.
bool WindowDefinitionHolds(std::string_view windowDef, const WindowInformation& info) {
    return ConditionTest(info.ForegroundTitle, info.ChildTitle, info.ChildText, info.FirstWindowText,
                         info.RunningApps)
        .Holds(windowDef);
}

bool InterfaceDefClass::ProcessWindowInformation(const std::string& foregroundTitle,
                                                 const std::string& childTitle, const std::string& childText,
                                                 const std::string& runningApps) {
    const bool matched = GetDefintionWhichMatches(foregroundTitle, childTitle, childText, runningApps);
    if (!matched) {
        // With no match, the default definition is used, described as "Anything", with no second
        // button and no slot (-1).
        CurrentDefinition = kDefaultDefinition;
        AppDescription = "Anything";
        SecondButtonDescription.clear();
        AppDescriptionVariant = "Anything";
        CurrentSlot = -1;
    }
    // Set whether or not a definition matched.
    CurrentMode = "COMMAND";
    return matched;
}

bool InterfaceDefClass::ProcessWindowInformation(const WindowInformation& info) {
    // Stored first because the matching reads the member FirstWindowText, not an argument.
    FirstWindowText = info.FirstWindowText;
    return ProcessWindowInformation(info.ForegroundTitle, info.ChildTitle, info.ChildText, info.RunningApps);
}

bool InterfaceDefClass::GetDefintionWhichMatches(const std::string& foregroundTitle,
                                                 const std::string& childTitle, const std::string& childText,
                                                 const std::string& runningApps) {
    services_.state.CurrentStep = "GetDefintionWhichMatches : 1 ";
    // One test serves every slot, so the upper-casing is done at most once per search.
    ConditionTest test(foregroundTitle, childTitle, childText, FirstWindowText, runningApps);
    // Slots are tried in index order, and the first whose window definition holds wins; slots with
    // an empty definition are skipped.
    for (int i = 0; i < kDefinitionSlots; ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.def.empty() || !test.Holds(s.windowDef)) continue;

        CurrentSlot = i;
        CurrentDefinition = s.def;
        AppDescriptionVariant = s.desc;
        const double id = NumericValue(s.id);
        // An id outside the range of a 32-bit signed value gives 0; "17" gives 17.
        CurrentDefID = (id > -2147483648.0 && id < 2147483648.0) ? static_cast<long>(id) : 0;
        AppDescription = FirstCommaField(s.def, 0);
        SecondButtonDescription = FirstCommaField(s.def, 1);
        // "GOLDMINE_DDE" holds no comma, so its first field is the whole name; the description is
        // therefore set here.
        if (s.def == "GOLDMINE_DDE") AppDescription = "Goldmine";
        return true;
    }
    return false;
}

PlaybackResult InterfaceDefClass::PlayCommandLine(int pasteButton, const PlaybackAddress& address,
                                                  const PlaybackWindow& window, PlaybackDesktop& desktop,
                                                  bool allUpperCase) {
    services_.state.CurrentStep = "PlayCommandLine : 1 ";
    WriteDebugLog(services_, "PlayCommandLine:step1", CurrentDefinition);
    PlaybackResult result = PlayDefinition(CurrentDefinition, pasteButton, address, window, desktop, allUpperCase);
    // A stopped playback is logged with the definition number and variant, the keys pressed so far
    // and the stop detail; the result is returned either way.
    if (result.stopped != PlaybackStop::None) {
        WriteErrorLog(services_, "PlayCommandLine stopped: " + PlaybackStopMessage(result.stopped),
                      "definition " + std::to_string(CurrentDefID) + " (" + AppDescriptionVariant + ")",
                      std::to_string(result.keysPressed) + " keys pressed", result.stopDetail);
    }
    return result;
}

}  // namespace kestro
