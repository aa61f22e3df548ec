// A local-data installation end to end: Manager.exe builds the data files into the program folder
// from the test server's generated addresses, the program starts in local mode, and a postcode typed
// over notepad is delivered from the files, with no request reaching any server.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../app/control_ids.h"
#include "fixtures/http_fixture.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

const wchar_t* const kLocalFiles[] = {L"PAF_FULL.dat", L"PAF_THOURGHFARE.dat", L"Manager.exe"};

// The CSV of the test server's addresses that ./dev test exports (a Windows path).
std::wstring LocalDataCsv() {
    const char* csv = std::getenv("KESTRO_E2E_LOCAL_CSV");
    return csv ? win32::ToWide(csv) : std::wstring();
}

class ResidentProgramWithLocalData : public ResidentProgram {
protected:
    void PrepareInstallation() override {
        ASSERT_FALSE(LocalDataCsv().empty()) << "no local-data CSV: " << kRunThroughDev;
        const std::wstring folder = InstallFolder();
        const std::wstring manager = folder + L"\\Manager.exe";
        ASSERT_TRUE(CopyFileW((TestBinFolder() + L"Manager.exe").c_str(), manager.c_str(), FALSE));
        const ToolRun built =
            RunConsoleProgram(manager, L"build " + QuotedArgument(LocalDataCsv()) + L" --out " + QuotedArgument(folder));
        ASSERT_EQ(built.status, 0u) << built.Text();
        // Without DIR, Manager checks the folder it lies in: the program's.
        const ToolRun verified = RunConsoleProgram(manager, L"verify");
        ASSERT_EQ(verified.status, 0u) << verified.Text();
        EXPECT_EQ(verified.Text().rfind("good: (", 0), 0u) << verified.Text();
        // Any request the program still made would reach this server and be counted.
        SetUserServer(server_.Base().c_str());
    }
    void TearDown() override {
        program_.reset();  // the program ends first: Windows keeps a mapped file from being deleted
        for (const wchar_t* name : kLocalFiles) DeleteFileW((InstallFolder() + L"\\" + name).c_str());
        SetUserServer(nullptr);
        ResidentProgram::TearDown();
    }

    std::atomic<int> requests_{0};
    FixtureServer server_{[this](const std::string&) {
        ++requests_;
        return HttpReply("", 404, "Not Found");
    }};
};

TEST_F(ResidentProgramWithLocalData, APostcodeTypedOverNotepadIsDeliveredFromTheDataFilesAlone) {
    ASSERT_FALSE(TestServerPostcode().empty()) << kRunThroughDev;
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    const double ms = SearchAndWaitForRows(TestServerPostcode());
    ASSERT_GE(ms, 0) << WindowText(main_);
    std::printf("[ figure ] Enter on a postcode to the rows listed from the local data: %.1f ms\n", ms);
    EXPECT_EQ(WindowText(GetDlgItem(main_, IDC_LABEL9)).rfind(L"Local Data : Full Address (", 0), 0u)
        << win32::ToUtf8(WindowText(GetDlgItem(main_, IDC_LABEL9)));
    const std::wstring row = ListRow(GetDlgItem(main_, IDC_LSTITEMS), 0);
    EXPECT_NE(row.find(win32::ToWide(TestServerPostcode())), std::wstring::npos) << win32::ToUtf8(row);

    PressKeys({VK_RETURN});
    const std::string postcodeLine = TestServerPostcode() + "\r\n";
    WaitUntil([&] { return notepad_.Text().find(postcodeLine) != std::string::npos; }, 15, [] { PumpMessages(50); });
    const std::string typed = notepad_.Text();
    EXPECT_NE(typed.find(postcodeLine), std::string::npos) << typed;
    EXPECT_EQ(typed, BoxesAsTyped(main_));
    // The first line of the chosen row begins the address typed.
    const std::string first = win32::ToUtf8(row.substr(0, row.find(L", ")));
    EXPECT_EQ(typed.find(first), 0u) << "row: " << win32::ToUtf8(row) << "\ntyped:\n" << typed;
    EXPECT_EQ(requests_.load(), 0);
}

}  // namespace
}  // namespace kestro::testing
