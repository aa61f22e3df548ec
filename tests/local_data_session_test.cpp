// A local-data installation as a user has it: the data files and the manager in the program folder,
// no lookup server anywhere. Start-up opens the files through the component, Find lists their rows,
// and the chosen address is typed into the application the user came from.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/settings.h"
#include "fixtures/lookup_server_process.h"
#include "fixtures/resident_rig.h"
#include "localdata/paf_writer.h"
#include "lookup/window_timer_ids.h"
#include "platform/fake/memory_mapped_file.h"
#include "platform/virtual_keys.h"
#include "shell/local_address_data.h"

namespace kestro {
namespace {

using testing::ResidentRig;
using testing::TempFolder;
using localdata::PafAddress;
using localdata::PafKind;

// Both the registry PATH value and the keys of the data-file map are built from this folder, so
// the folder the program is told and the paths the component is given agree.
const std::string kDir = "C:\\Kestro";

// Reads the whole file in binary mode; a file that cannot be opened yields an empty string rather
// than an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The definitions come from the source tree, so the session runs on the same definitions file the
// build ships.
std::string ServedDefinitions() { return ReadBytes(std::string(KESTRO_SOURCE_DIR) + "/data/definitions.xml"); }

// The two data files of a small area, written as build-data writes them.
std::map<std::string, std::string> DataFiles() {
    // Five numbered houses share one postcode and one organisation row has another, six rows in
    // all, which is the count the label reports after a search.
    std::vector<PafAddress> rows;
    for (std::uint32_t n = 1; n <= 5; ++n) {
        rows.push_back({"", "", n, "Mill Lane", "", "Reading", "Berkshire", "RG1 1AA"});
    }
    rows.push_back({"Acme Ltd", "Mill House", 0, "Mill Lane", "", "Reading", "Berkshire", "RG1 1AB"});
    TempFolder folder;
    std::map<std::string, std::string> files;
    for (const auto& [name, kind] : {std::pair{"PAF_FULL.dat", PafKind::Full},
                                     std::pair{"PAF_THOURGHFARE.dat", PafKind::Thoroughfare}}) {
        const auto written = localdata::WritePafFile(folder.File(name), kind, rows);
        // EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
        // returning void, and this one returns the map.
        EXPECT_TRUE(written.ok) << written.error;
        // The bytes are copied out of the temporary folder and keyed by their installed path, so
        // the folder can vanish once this function returns.
        files[kDir + "\\" + name] = ReadBytes(folder.File(name));
    }
    return files;
}

class LocalDataSession : public ::testing::Test {
protected:
    // All of this runs before any test body, so StartUp in each test sees the registry, files and
    // windows already in place.
    LocalDataSession() {
        // Nothing listens at the server addresses: a request would show a connection error.
        for (const char* name : {"LiveServer", "SecureLiveServer"}) {
            // Port 9 on loopback is used for both server names, so any lookup request would
            // surface as a shown message.
            rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, name, "http://127.0.0.1:9", false);
        }
        rig.registry.WriteString(RegRoot::CurrentUser, kQuorvelKey, "PATH", kDir, false);
        rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "2", false);
        SaveSetting(rig.registry, "Installed", "Ver", "3.1.0");
        rig.files.Put(kDir + "\\Definitions.xml", ServedDefinitions());
        rig.files.Put(kDir + "\\Manager.exe", "MZ");
        // The data files are also placed in the rig's file system, next to the copy the
        // component's factory hands out.
        for (const auto& [path, bytes] : data) rig.files.Put(path, bytes);
        rig.localData = &component;
        rig.program.UseLocalData(component, component);
        // A captioned top-level window holding one child field; the field gets keyboard focus so
        // that typed text lands in it and can be read back with Text.
        notepad = rig.desktop.AddTopLevel({"Untitled - Notepad", kStyleCaption, 0, kNoWindow, true, {40, 30, 840, 630}});
        field = rig.desktop.AddChild(notepad, {"", 0, 0, kNoWindow, true, {48, 60, 830, 620}});
        rig.desktop.SetForeground(notepad);
        rig.keyboard.focused = field;
    }

    // Declared first, so it is initialised before rig and component. The factory below copies data
    // each time it runs, so a test that edits data before StartUp changes what the component
    // opens, while rig.files keeps the copy made in the constructor.
    std::map<std::string, std::string> data = DataFiles();
    ResidentRig rig;
    LocalAddressData component{[this] {
                                   auto file = std::make_unique<MemoryMappedFile>();
                                   file->files = data;
                                   return file;
                               },
                               rig.files};
    WindowId notepad = kNoWindow;
    WindowId field = kNoWindow;
};

TEST_F(LocalDataSession, APostcodeWithAHouseNumberIsFoundInTheFilesAndTypedIntoNotepad) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    const auto id = rig.hotKeys.Press({kHotKeyCtrl, kVkF12});
    ASSERT_TRUE(id.has_value());
    rig.program.HotKey(*id);
    // The window is only checked once the focus-grab timer period has been run.
    rig.RunTimers(kFocusGrabMs);
    ASSERT_TRUE(rig.window.IsShowing());

    // A lowercase postcode without its space, plus house number 3: only that row is listed,
    // although the label still counts all six rows of the files.
    rig.lookup.txtFind = "rg11aa, 3";
    rig.program.Find();
    ASSERT_EQ(rig.lookup.lstItems, std::vector<std::string>{"3 Mill Lane, Reading, RG1 1AA"}) << rig.lookup.Label9;
    EXPECT_EQ(rig.lookup.Label9, "Local Data : Full Address (6 addresses)");

    rig.lookup.SelectedRow = 0;
    rig.program.ChooseRow(1);
    EXPECT_FALSE(rig.window.IsShowing());
    EXPECT_EQ(rig.lookup.AddressBoxes.line1, "3 Mill Lane");
    const std::string typed = rig.desktop.Text(field);
    for (const char* value : {"3 Mill Lane\n", "Reading\n", "RG1 1AA\n"}) {
        // Each line of the chosen address must appear followed by a newline somewhere in the
        // field's text.
        EXPECT_NE(typed.find(value), std::string::npos) << value << " not in:\n" << typed;
    }
    for (const auto& m : rig.ui.messages) ADD_FAILURE() << "shown: " << m.text;  // no server was asked
}

TEST_F(LocalDataSession, ADamagedDataFileEndsStartUpWithAMessageNamingIt) {
    std::string& full = data[kDir + "\\PAF_FULL.dat"];
    // XOR with a nonzero byte always changes the byte. It is placed halfway into the data after
    // the header, e.g. a header of 64 in a 464-byte file gives index 64 + 200 = 264, so the header
    // stays intact and only the data is damaged.
    full[localdata::kHeaderSize + (full.size() - localdata::kHeaderSize) / 2] ^= 0x5a;  // amid the data
    EXPECT_EQ(rig.StartUp(), StartUpOutcome::Ended);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    const std::string& shown = rig.ui.messages[0].text;
    // rfind with position 0 returns 0 only when the message starts with this text.
    EXPECT_EQ(shown.rfind("To use this program in local mode then the address data files must be", 0), 0u) << shown;
    EXPECT_NE(shown.find("C:\\Kestro\\PAF_FULL.dat"), std::string::npos) << shown;
    EXPECT_NE(shown.find("checksum"), std::string::npos) << shown;
}

}  // namespace
}  // namespace kestro
