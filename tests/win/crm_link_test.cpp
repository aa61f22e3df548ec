// The CRM senders over real DDE against crm_peer.exe, a stand-in CRM that records its side of each
// conversation: item by item for each CRM, a refused item, a CRM that is not running, one that
// never answers, and the whole road through the resident program into a GoldMine window.
#include <gtest/gtest.h>

#include "fixtures/crm_address.h"
#include "fixtures/wait_until.h"
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../app/control_ids.h"
#include "common/program_state.h"
#include "common/services.h"
#include "delivery/crm_links.h"
#include "platform/fake/fake_system_info.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_dde_client.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "prepared_installation.h"
#include "program_runner.h"

namespace kestro::testing {
namespace {

using Lines = std::vector<std::string>;

// Reads the file as raw bytes; a file that can't be opened gives an empty string, which is how
// ErrorLog reports that nothing was logged and Conversation that the peer recorded nothing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits on '\n' only; a final newline adds no empty entry, and empty text gives no lines at all,
// so a peer that was never contacted compares equal to an empty expectation.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// crm_peer.exe from beside the tests, with its window up (its DDE names are registered by then).
class CrmPeer {
public:
    // The old log is removed first so the conversation read back is this run's alone. If the
    // program fails to start, or no KestroCrmPeer window of its process appears within 10 s,
    // Window() stays null, and every test asserts on that before sending.
    CrmPeer(const std::filesystem::path& log, const std::wstring& arguments) : log_(log) {
        std::filesystem::remove(log_);
        program_ = std::make_unique<RunningProgram>(QuotedArgument(TestBinFolder() + L"crm_peer.exe") + L" --log " +
                                                    QuotedArgument(log_.wstring()) + L" " + arguments);
        if (program_->Started()) window_ = WaitForWindow(L"KestroCrmPeer", GetProcessId(program_->Process()), 10000);
    }
    HWND Window() const { return window_; }
    // Rereads the log on each call; nothing is cached, so a later call sees lines the peer has
    // added since.
    Lines Conversation() const { return SplitLines(ReadFile(log_)); }
    // The conversation once its last line is the one given (or after the time).
    Lines ConversationEndingWith(const std::string& last, DWORD milliseconds) const {
        // Polls every 50 ms, pumping messages, until the last line matches; on timeout the partial
        // conversation is returned, so the caller's comparison shows how far it got.
        Lines lines = Conversation();
        for (const ULONGLONG end = GetTickCount64() + milliseconds;
             (lines.empty() || lines.back() != last) && GetTickCount64() < end;) {
            PumpMessages(50);
            lines = Conversation();
        }
        return lines;
    }

private:
    std::filesystem::path log_;
    std::unique_ptr<RunningProgram> program_;
    HWND window_ = nullptr;
};

AddressRecord Boxes(const std::string& company, const std::string& line3) { return testing::CrmBoxes(company, line3); }

class CrmLinkOverDde : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder per test; InstallPath points the services there, which is where ErrorLog
        // expects Error1.log. CurrentStep is the text the error-log checks look for beside each
        // failing item.
        folder_ = std::filesystem::temp_directory_path() / "kestro-crm-link-test";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        state_.InstallPath = win32::ToUtf8(folder_.wstring());
        state_.CurrentStep = "SelectAddress : 6 User credit 1 High St";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path PeerLog() const { return folder_ / "peer.log"; }
    std::string ErrorLog() const { return ReadFile(folder_ / "Error1.log"); }

    std::filesystem::path folder_;
    ProgramState state_;
    Win32FileSystem files_;
    Win32Registry registry_;  // not touched
    Win32Clock clock_;
    FakeSystemInfo system_;
    // Members are built in declaration order, so services_ must stay after state_, files_,
    // registry_, clock_ and system_, and link_ after services_ and dde_.
    Services services_{state_, files_, registry_, clock_, system_};
    win32::Win32DdeClient dde_;
    DdeCrmLink link_{services_, dde_};
};

enum class Crm { Goldmine, Act, Maximiser };

TEST_F(CrmLinkOverDde, EachCrmGetsItsConversationItemByItem) {
    struct Case {
        const char* name;
        Crm crm;
        int pasteButton;
        std::wstring peerArguments;
        AddressRecord boxes;
        Lines expected;
        // Checked with find, so it need only be part of a logged line.
        std::string errorMention;  // what the error log names; empty: no error
    };
    const std::vector<Case> cases = {
        {"GoldMine, first button", Crm::Goldmine, 1, L"--handle 7 --account A1", Boxes("Acme \"X\" Ltd", ""),
         {"connect Goldmine|Data", "request [Open(Contact1)]", "request [UNLOCK(7)]", "request Contact1->AccountNo",
          "request [RANGE(7, \"A1\", \"A1\", CONTACC)]", "request [MOVE(7,TOP)]",
          "request [RANGE(7, \"A1\", \"A1\", CONTACC)]", "request [MOVE(7,TOP)]",
          "request [REPLACE(7, \"Company\", \"Acme 'X' Ltd\")]", "request [REPLACE(7, \"Address1\", \"1 High St\")]",
          "request [REPLACE(7, \"Address2\", \"Northgate\")]", "request [REPLACE(7, \"Address3\", \"\")]",
          "request [REPLACE(7, \"City\", \"Marshby\")]", "request [REPLACE(7, \"State\", \"Cambs\")]",
          "request [REPLACE(7, \"ZIP\", \"CB1 2AB\")]", "request [REPLACE(7, \"Country\", \"UK\")]",
          "request [UNLOCK(7)]", "request [RecordObj(Refresh)]", "request [CLOSE(7)]"},
         ""},
        {"GoldMine, second button: no conversation at all", Crm::Goldmine, 2, L"--handle 7 --account A1",
         Boxes("Acme Ltd", ""), {}, ""},
        {"ACT! with a Name: the address without the company", Crm::Act, 1, L"--name \"Jo Bloggs\"",
         Boxes("Acme Ltd", "Bank"),
         {"connect ACTWIN3|DATABASE", "request Name", "poke Address=1 High St", "poke Addr1=Northgate",
          "poke Addr2=Bank", "poke City=Marshby", "poke State=Cambs", "poke Zip_code=CB1 2AB", "poke Country=UK"},
         ""},
        {"ACT! without a Name, second button: the alternative address", Crm::Act, 2, L"",
         Boxes("Acme Ltd", "Bank"),
         {"connect ACTWIN3|DATABASE", "poke ALT_ADDRESS1=1 High St", "poke ALT_ADDRESS2=Northgate",
          "poke Alt_City=Marshby", "poke Alt_State=Cambs", "poke Alt_Zip=CB1 2AB", "poke AltCountry=UK"},
         ""},
        {"Maximizer: lines 2 and 3 in one value", Crm::Maximiser, 1, L"", Boxes("Acme Ltd", "Bank"),
         {"connect MAXWIN|CurrentRecord", "poke Company=Acme Ltd", "poke Address_Line_1=1 High St",
          "poke Address_Line_2=Northgate,Bank", "poke Town=Marshby", "poke State=Cambs", "poke Postcode=CB1 2AB",
          "poke Country=UK"},
         ""},
        {"ACT! refusing an item: nothing after it", Crm::Act, 1, L"--name \"\" --refuse Addr1",
         Boxes("Acme Ltd", ""),
         {"connect ACTWIN3|DATABASE", "request Name", "poke Name=Acme Ltd", "poke Address=1 High St",
          "poke Addr1=Northgate"},
         "poke Addr1"},
        {"GoldMine refusing a command: nothing after it", Crm::Goldmine, 1,
         L"--handle 7 --account A1 --refuse [MOVE(7,TOP)]", Boxes("Acme Ltd", ""),
         {"connect Goldmine|Data", "request [Open(Contact1)]", "request [UNLOCK(7)]", "request Contact1->AccountNo",
          "request [RANGE(7, \"A1\", \"A1\", CONTACC)]", "request [MOVE(7,TOP)]"},
         "request [MOVE(7,TOP)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case judges the error log on its own, so the previous case's log is removed first.
        std::filesystem::remove(folder_ / "Error1.log");
        // A new peer per case, with different arguments each time; its constructor clears the
        // shared log file.
        CrmPeer peer(PeerLog(), c.peerArguments);
        ASSERT_NE(peer.Window(), nullptr) << "crm_peer.exe did not start";
        // A mutable copy, so each case starts from its own c.boxes whatever the sender does to the
        // record.
        AddressRecord boxes = c.boxes;
        switch (c.crm) {
        case Crm::Goldmine: link_.SendToGoldmine(boxes, c.pasteButton); break;
        case Crm::Act: link_.SendToACT(boxes, c.pasteButton); break;
        case Crm::Maximiser: link_.SendToMaximiser(boxes, c.pasteButton); break;
        }
        // The peer writes each line before it answers, so the conversation is complete on return.
        EXPECT_EQ(peer.Conversation(), c.expected);
        if (c.errorMention.empty()) {
            // No error means no log file at all, which ReadFile turns into "".
            EXPECT_EQ(ErrorLog(), "");
        } else {
            EXPECT_NE(ErrorLog().find(c.errorMention), std::string::npos) << ErrorLog();
            // Besides the item, the logged entry must carry the program state's CurrentStep set in
            // SetUp.
            EXPECT_NE(ErrorLog().find("SelectAddress : 6 User credit 1 High St"), std::string::npos) << ErrorLog();
        }
    }
}

// With no peer running the connect fails, and the sender must return in under 3 s, logging the
// method name and the service|topic pair with "connect".
TEST_F(CrmLinkOverDde, CrmNotRunningFailsAtOnceIntoTheErrorLog) {
    AddressRecord boxes = Boxes("Acme Ltd", "");
    const auto start = std::chrono::steady_clock::now();
    link_.SendToMaximiser(boxes, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_NE(ErrorLog().find("SendToMaximiser"), std::string::npos) << ErrorLog();
    EXPECT_NE(ErrorLog().find("MAXWIN|CurrentRecord connect"), std::string::npos) << ErrorLog();
}

// A CRM that takes the item and never answers: the sender gives up after the transaction's time
// limit, logs the item, and this thread's windows keep answering meanwhile.
TEST_F(CrmLinkOverDde, SilentCrmTimesOutWithoutFreezingTheWindow) {
    // --stall makes the peer take that request and never answer it, so the sender sits in its
    // transaction wait.
    CrmPeer peer(PeerLog(), L"--handle 7 --account A1 --stall Contact1->AccountNo");
    ASSERT_NE(peer.Window(), nullptr);
    // The window belongs to this thread, the one that calls the sender; it only answers the prober
    // if this thread keeps dispatching messages while it waits.
    HWND window = CreateWindowExW(0, L"STATIC", L"lookup", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<int> answered{0};
    std::atomic<bool> done{false};
    // A sent message to another thread's window is handled only when that thread pumps messages,
    // so each answered WM_NULL shows the sender kept pumping; SMTO_ABORTIFHUNG with 1000 ms keeps
    // the probe from blocking on a stuck thread.
    std::thread prober([&] {
        // Probing starts once the peer holds the stalled request, that is inside the sender's wait.
        WaitUntil(
            [&] {
                const Lines lines = peer.Conversation();
                // done also ends the wait, so a sender that returns before the stall is seen
                // doesn't hold the join for 20 s.
                return done || (!lines.empty() && lines.back() == "request Contact1->AccountNo");
            },
            20.0);
        while (!done) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result)) ++answered;
            Sleep(200);
        }
    });

    AddressRecord boxes = Boxes("Acme Ltd", "");
    const auto start = std::chrono::steady_clock::now();
    link_.SendToGoldmine(boxes, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Set only after the time is taken; the join comes before DestroyWindow so no probe goes to a
    // destroyed window.
    done = true;
    prober.join();
    DestroyWindow(window);

    // The duration must bracket the client's transaction limit: were it 5000 ms, the call would
    // have to take between 4.5 s and 8 s.
    EXPECT_GE(seconds, win32::Win32DdeClient::kTransactionTimeoutMs / 1000.0 - 0.5);
    EXPECT_LT(seconds, win32::Win32DdeClient::kTransactionTimeoutMs / 1000.0 + 3.0);
    EXPECT_GT(answered.load(), 0) << "the window did not answer while the sender waited";
    // The conversation ends at the stalled request: nothing is sent after an item that got no
    // answer.
    EXPECT_EQ(peer.Conversation(), (Lines{"connect Goldmine|Data", "request [Open(Contact1)]", "request [UNLOCK(7)]",
                                          "request Contact1->AccountNo"}));
    EXPECT_NE(ErrorLog().find("request Contact1->AccountNo"), std::string::npos) << ErrorLog();
}

// The whole road: a window titled for GoldMine, the hot key over it, the test postcode, Enter on the
// first row, and GoldMine's side of the conversation as the peer recorded it.
TEST(CrmLinkThroughTheProgram, HotKeyOverGoldmineSearchAndEnterWriteTheContact) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "kestro-crm-peer-e2e.log";
    // The title makes the program take this window for the CRM; handle 9 and account K1 are what
    // the peer answers, and they reappear throughout the expected conversation.
    CrmPeer peer(log, L"--title \"GoldMine - [Contact: Jo Bloggs]\" --handle 9 --account K1");
    ASSERT_NE(peer.Window(), nullptr);
    ASSERT_TRUE(PreparedInstallation());
    // Removed before and after, so this run starts without a HotKey.xml and leaves none behind.
    DeleteFileW((InstallFolder() + L"\\HotKey.xml").c_str());
    RunningProgram program(L"\"" + LookupProgramPath() + L"\" NOSPLASH");
    ASSERT_TRUE(program.Started());
    const DWORD pid = GetProcessId(program.Process());
    WaitForInputIdle(program.Process(), 20000);
    HWND main = WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, pid, 20000);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(WaitForControl(main, IDC_TIPS, 20000), nullptr);

    // The peer must be in front so the hot key brings the lookup up over it.
    ASSERT_TRUE(BringToFront(peer.Window()));
    PressKeys({VK_CONTROL, VK_F12});
    HWND find = GetDlgItem(main, IDC_TXTFIND);
    // Ready means visible, focus in the find box, and the title past "Startup".
    for (const ULONGLONG end = GetTickCount64() + 10000;
         !(IsWindowVisible(main) && FocusOf(main) == find && WindowText(main) != L"Startup") &&
         GetTickCount64() < end;) {
        PumpMessages(20);
    }
    ASSERT_EQ(FocusOf(main), find) << "the lookup window did not come up over the GoldMine window";
    // The main window's title names the window it was called up over.
    EXPECT_NE(WindowText(main).find(L"GoldMine"), std::wstring::npos) << WindowText(main);

    TypeText(L"ZZ99");
    PressKeys({VK_RETURN});
    HWND list = GetDlgItem(main, IDC_LSTITEMS);
    // Waits for at least one result row and for focus to move to the list, so the Enter below
    // picks the first row.
    for (const ULONGLONG end = GetTickCount64() + 15000;
         !(SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 && FocusOf(main) == list) && GetTickCount64() < end;) {
        PumpMessages(20);
    }
    ASSERT_EQ(FocusOf(main), list) << "no rows with the focus on the list";
    PressKeys({VK_RETURN});

    const Lines expected = {"connect Goldmine|Data",
                            "request [Open(Contact1)]",
                            "request [UNLOCK(9)]",
                            "request Contact1->AccountNo",
                            "request [RANGE(9, \"K1\", \"K1\", CONTACC)]",
                            "request [MOVE(9,TOP)]",
                            "request [RANGE(9, \"K1\", \"K1\", CONTACC)]",
                            "request [MOVE(9,TOP)]",
                            "request [REPLACE(9, \"Address1\", \"1 Victoria Rd\")]",
                            "request [REPLACE(9, \"Address2\", \"The East side\")]",
                            "request [REPLACE(9, \"Address3\", \"\")]",
                            "request [REPLACE(9, \"City\", \"Marshby\")]",
                            "request [REPLACE(9, \"State\", \"Cambridgeshire\")]",
                            "request [REPLACE(9, \"ZIP\", \"ZZ99 4IU\")]",
                            "request [REPLACE(9, \"Country\", \"UK\")]",
                            "request [UNLOCK(9)]",
                            "request [RecordObj(Refresh)]",
                            "request [CLOSE(9)]"};
    // The sending happens in the program's process, not here, so the conversation is awaited until
    // its closing request rather than read at once.
    EXPECT_EQ(peer.ConversationEndingWith(expected.back(), 15000), expected);
    DeleteFileW((InstallFolder() + L"\\HotKey.xml").c_str());
    std::filesystem::remove(log);
}

}  // namespace
}  // namespace kestro::testing
