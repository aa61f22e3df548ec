/*
 * Writes and reads the Run value and the recorded choice together; SetStartAtSignIn is the only
 * place here that records a choice.
 */
#include "shell/sign_in_start.h"

#include "common/settings.h"

namespace kestro {

namespace {

const char kOptionsSection[] = "Options";
const char kChoiceKey[] = "StartAtSignIn";

}  // namespace

std::string SignInCommandLine(const std::string& executablePath) { return "\"" + executablePath + "\" NOSPLASH"; }

bool StartsAtSignIn(Registry& registry) {
    return registry.Read(RegRoot::CurrentUser, kRunKey, kRunValueName).has_value();
}

bool SetStartAtSignIn(Registry& registry, bool on, const std::string& executablePath) {
    // The choice is saved before the Run key is touched, so it stays recorded even when the delete
    // or write below fails.
    SaveSetting(registry, kOptionsSection, kChoiceKey, on ? "1" : "0");
    if (!on) return registry.DeleteValue(RegRoot::CurrentUser, kRunKey, kRunValueName);
    return registry.WriteString(RegRoot::CurrentUser, kRunKey, kRunValueName, SignInCommandLine(executablePath), false);
}

void ApplyStartAtSignInChoice(Registry& registry, const std::string& executablePath) {
    const std::string choice = GetSetting(registry, kOptionsSection, kChoiceKey, "");
    // An empty setting means no choice was ever recorded, so this start records "1" and writes the
    // Run value.
    if (choice.empty()) {
        SetStartAtSignIn(registry, true, executablePath);
        return;
    }
    // "0", or any text other than "1", leaves the Run key as it is.
    if (choice != "1") return;
    const auto value = registry.Read(RegRoot::CurrentUser, kRunKey, kRunValueName);
    // After an upgrade the running path differs from the stored command line, so the value is
    // rewritten with the new path.
    if (value && value->text != SignInCommandLine(executablePath)) {
        registry.WriteString(RegRoot::CurrentUser, kRunKey, kRunValueName, SignInCommandLine(executablePath), false);
    }
}

}  // namespace kestro
