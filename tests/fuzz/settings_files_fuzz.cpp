// The small files of the installation folder as their readers take them: License.xml,
// ProgramIdentity.xml, HotKey.xml, RegServerProxySettings.xml and ClipboardTemplate.txt, one text
// each from the input. What loads, saved and loaded again, is the same; the scrambling of the stored
// password gives back the text it scrambled.
#include <cctype>
#include <string>

#include "delivery/copy_window.h"
#include "fuzz_input.h"
#include "fuzz_rig.h"
#include "fuzz_target.h"
#include "lookup/address_record.h"
#include "platform/fake/fake_hot_keys.h"
#include "server/identity.h"
#include "server/program_identity.h"
#include "server/scramble.h"
#include "server/transport.h"
#include "shell/hot_key.h"

namespace {

void CheckLicense(kestro::fuzz::SessionRig& rig, const std::string& text) {
    rig.files.Put(rig.InstallFile(kestro::kLicenseFile), text);
    kestro::IdentityClass first(rig.session.services);
    FUZZ_CHECK(first.load());
    if (!first.Save()) return;  // a value with tag characters: refused, the file stays
    const std::string written = first.LicenseText();
    kestro::IdentityClass second(rig.session.services);
    FUZZ_CHECK(second.load());
    FUZZ_CHECK_EQ(second.LicenseText(), written);
}

void CheckProgramIdentity(kestro::fuzz::SessionRig& rig, const std::string& text) {
    rig.files.Put(rig.InstallFile(kestro::kProgramIdentityFile), text);
    kestro::ProgramIdentityClass first(rig.session.services);
    first.load(true);
    if (!first.SaveCountryNames()) return;
    kestro::ProgramIdentityClass second(rig.session.services);
    second.load(true);
    FUZZ_CHECK_EQ(second.ProgramIdentityText(), first.ProgramIdentityText());
    second.ReloadOptions();
    FUZZ_CHECK_EQ(second.ProgramIdentityText(), first.ProgramIdentityText());
}

void CheckHotKey(kestro::fuzz::SessionRig& rig, const std::string& text) {
    rig.files.Put(rig.InstallFile(kestro::kHotKeyFile), text);
    kestro::FakeHotKeys keys;
    kestro::HotKeyControl control(keys, 1, kestro::HotKeyCombination{});
    kestro::zHotKey first(rig.session.services, control);
    // An empty marker-like file counts as missing.
    FUZZ_CHECK(first.load() == !text.empty());
    if (text.empty()) return;
    if (!first.Save()) return;
    kestro::zHotKey second(rig.session.services, control);
    FUZZ_CHECK(second.load());
    FUZZ_CHECK_EQ(second.HotKeyFileText(), first.HotKeyFileText());
}

void CheckScramble(const std::string& text) {
    const kestro::ScrambleResult scrambled = kestro::EncodeString(text);
    if (scrambled.ok) {
        FUZZ_CHECK(scrambled.text.size() % 2 == 0);
        const kestro::ScrambleResult plain = kestro::DecodeString(scrambled.text);
        FUZZ_CHECK(plain.ok);
        FUZZ_CHECK_EQ(plain.text, text);
    }
    const kestro::ScrambleResult decoded = kestro::DecodeString(text);
    if (decoded.ok) {
        // Every text the decoding takes is one the scrambling makes.
        const kestro::ScrambleResult again = kestro::EncodeString(decoded.text);
        FUZZ_CHECK(again.ok);
        std::string upper = text;  // hexadecimal digits in either case
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        FUZZ_CHECK_EQ(again.text, upper);
    }
}

}  // namespace

KESTRO_FUZZ_TARGET(settings_files) {
    const auto parts = kestro::fuzz::SplitInput(kestro::fuzz::InputText(data, size), 5);
    kestro::fuzz::SessionRig rig("<Confirm>Yes</Confirm>");
    CheckLicense(rig, parts[0]);
    CheckProgramIdentity(rig, parts[1]);
    CheckHotKey(rig, parts[2]);

    // The proxy file is read at the first request, and its proxy goes with every request after.
    rig.files.Put(rig.InstallFile(kestro::kProxySettingsFile), parts[3]);
    const std::string proxy = kestro::ProxyFromSettings(parts[3]);
    rig.session.talk.UpdateDailyTotals("51234", "3.1");
    FUZZ_CHECK_EQ(rig.session.transport.Proxy(), proxy);

    kestro::AddressRecord address;
    address.organisation = "Marsh & Co";
    address.line1 = "1 High St";
    address.town = "Marshby";
    address.postcode = "ZZ99 4IU";
    kestro::ComposeClipboardText(kestro::ClipboardTemplate(parts[4]), address);

    for (const auto& part : parts) CheckScramble(part);
    return 0;
}
