// Definitions.xml and UserDefinitions.xml as the definition store loads them. A downloaded set the
// check accepts can't have the playback type a refused key (only the keys that move between fields,
// Enter, and the typed characters of the address and of short separators), nor hold for a window
// that names no application; the user definitions, saved and loaded again, are the same.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ansi_text.h"
#include "common/window_information.h"
#include "fuzz_input.h"
#include "fuzz_rig.h"
#include "fuzz_target.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/dry_run.h"
#include "interfacing/interface_defs.h"
#include "interfacing/key_sequence.h"
#include "platform/fake/fake_keyboard_layout.h"

namespace {

// Keys a downloaded definition's own key strings may never press.
bool IsRefusedKey(const kestro::KeyRecord& r) {
    if ((r.flags & kestro::kKeyUnicode) != 0) return r.scanCode < 0x20 || r.scanCode == 0x7F;
    switch (r.virtualKey) {
    case 0x08:  // Backspace
    case 0x11:  // Ctrl
    case 0x12:  // Alt
    case 0x1B:  // Esc
    case 0x2E:  // Delete
    case 0x2D:  // Insert
    case 0x5B:  // left Windows key
    case 0x5C:  // right Windows key
    case 0x5D:  // the application key
        return true;
    default:
        return r.virtualKey >= 0x70 && r.virtualKey <= 0x87;  // F1 to F24
    }
}

// The playback of a definition for both paste buttons: every key it would send, apart from the
// program's own paste (after the clipboard is filled) and the console's system menu, is allowed.
void CheckPlayback(const std::string& definition) {
    kestro::PlaybackAddress address{"Marsh Co", "1 High St", "Flat 2", "Old Town", "Marshby", "Cambs", "ZZ99 4IU",
                                    "United Kingdom"};
    kestro::FakeKeyboardLayout layout;
    for (const int button : {1, 2}) {
        const kestro::DryRun run = kestro::DryRunDefinition(definition, button, address);
        bool clipboardFilled = false;
        for (const std::string& action : run.actions) {
            if (action.rfind("clipboard ", 0) == 0) clipboardFilled = true;
            if (action.rfind("keys ", 0) != 0) continue;
            const std::string keys = action.substr(5);
            if ((keys == "^v" && clipboardFilled) || keys == "% ep") continue;
            const kestro::KeySequenceResult parsed = kestro::ParseKeySequence(keys, layout);
            for (const kestro::KeyRecord& r : parsed.records) {
                if (IsRefusedKey(r)) {
                    std::fprintf(stderr, "definition %s\nsends %s\n", definition.c_str(), keys.c_str());
                    FUZZ_CHECK(!IsRefusedKey(r));
                }
            }
        }
    }
}

}  // namespace

KESTRO_FUZZ_TARGET(definitions_file) {
    const auto parts = kestro::fuzz::SplitInput(kestro::fuzz::InputText(data, size), 2);
    kestro::fuzz::SessionRig rig("");
    const std::string definitionsPath = rig.InstallFile("Definitions.xml");
    const std::string userPath = rig.InstallFile("UserDefinitions.xml");
    rig.files.Put(definitionsPath, parts[0]);
    if (!parts[1].empty()) rig.files.Put(userPath, parts[1]);

    kestro::InterfaceDefClass& store = rig.session.definitions;
    store.Init();
    // The check sees the file as the store reads it: bytes that are not UTF-8 are Windows-1252.
    const bool accepted = kestro::DownloadedDefinitionsProblem(kestro::DecodeExternalText(parts[0])).empty();
    if (store.DefinitionsLoaded) {
        FUZZ_CHECK(accepted);
        const kestro::WindowInformation nameless;
        int checked = 0;
        for (int i = kestro::kUserSlots; i < kestro::kDefinitionSlots && checked < 40; ++i) {
            const std::string def = store.GetDef(i);
            if (def.empty()) continue;
            ++checked;
            FUZZ_CHECK(!kestro::WindowDefinitionHolds(store.GetWindowDef(i), nameless));
            CheckPlayback(def);
        }
    }

    // The user slots round trip through UserDefinitions.xml (a slot's ID is its place in the file).
    if (store.SaveUserDefined()) {
        kestro::InterfaceDefClass again(rig.session.services);
        again.Init();
        for (int i = 0; i < kestro::kUserSlots; ++i) {
            FUZZ_CHECK_EQ(again.GetID(i), std::to_string(i));
            FUZZ_CHECK_EQ(again.GetDecription(i), store.GetDecription(i));
            FUZZ_CHECK_EQ(again.GetWindowDef(i), store.GetWindowDef(i));
            FUZZ_CHECK_EQ(again.GetDef(i), store.GetDef(i));
        }
    }
    return 0;
}
