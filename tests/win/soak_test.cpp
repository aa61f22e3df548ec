// Lookups in a row through the command channel, as a companion program makes them all day: each one
// an activation by a /play command written to the mail slot, the search on the lookup server, the
// first row chosen with Enter and the address handed back through ReturnedData. Every one must be
// answered, and the program's handles, GDI and user objects and private bytes must stay flat once the
// first fifty have warmed it up.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "common/settings.h"
#include "delivery/returned_data.h"
#include "fixtures/wait_until.h"
#include "platform/win32/win32_mail_slot.h"
#include "platform/win32/win32_registry.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "proof_counts.h"
#include "resident_program.h"
#include "shell/command_channel.h"

namespace kestro::testing {
namespace {

struct Usage {
    DWORD handles = 0, gdi = 0, user = 0, windows = 0;
    SIZE_T privateBytes = 0;
};

// SystemHandleInformation's records, as ntdll fills them.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType, flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};
using QuerySystemInformation = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

// The process's handles, counted in the system's handle table: Wine answers GetProcessHandleCount
// with 0 for another process, but lists every process's handles there.
DWORD HandlesInSystemTable(DWORD pid) {
    static const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    constexpr int kSystemHandleInformation = 16;
    std::vector<char> buffer(1 << 20);
    ULONG needed = 0;
    LONG status = 0;
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
               static_cast<LONG>(0xC0000004L) &&
           buffer.size() < (64u << 20)) {
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
    }
    if (status != 0) return 0;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    DWORD n = 0;
    for (ULONG i = 0; i < table->count; ++i) n += table->entries[i].ownerPid == pid;
    return n;
}

// The process's windows, top-level and child: the user objects it holds that can be seen from outside.
DWORD WindowsOf(DWORD pid) {
    struct Count {
        DWORD pid, n;
    } count{pid, 0};
    EnumWindows(
        [](HWND w, LPARAM p) {
            auto* c = reinterpret_cast<Count*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != c->pid) return TRUE;
            ++c->n;
            EnumChildWindows(
                w, [](HWND, LPARAM q) { return ++reinterpret_cast<Count*>(q)->n, TRUE; }, p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

Usage UsageOf(HANDLE process) {
    Usage u;
    if (!GetProcessHandleCount(process, &u.handles) || u.handles == 0) u.handles = HandlesInSystemTable(GetProcessId(process));
    // Wine keeps no count of GDI and user objects (both read 0); the windows are counted instead.
    u.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    u.user = GetGuiResources(process, GR_USEROBJECTS);
    u.windows = WindowsOf(GetProcessId(process));
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        // Wine leaves PrivateUsage at 0 and reports the private commit as PagefileUsage.
        u.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
    }
    return u;
}

// The n-th "|"-separated field of a hand-over.
std::string FieldOf(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n && start != std::string::npos; ++i) {
        start = text.find('|', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return text.substr(start, text.find('|', start) - start);
}

TEST_F(ResidentProgram, LookupsInARowThroughTheMailSlotAreAllAnsweredAndTheProgramStaysFlat) {
    ASSERT_TRUE(TestLookupServer());
    const char* other = std::getenv("KESTRO_E2E_OTHER_POSTCODE");
    ASSERT_TRUE(other && *other) << kRunThroughDev;
    // Two postcodes in turn, so that each lookup's rows are told from the one before.
    const std::string postcodes[2] = {TestServerPostcode(), other};
    const int rounds = ProofRounds(80, 1000);
    constexpr int kWarmUp = 50;

    Win32Registry registry;
    const std::string slot = GetSetting(registry, kMailSlotSettingSection, kMailSlotSettingKey, "");
    ASSERT_FALSE(slot.empty()) << "the program published no mail slot";
    HWND find = GetDlgItem(main_, IDC_TXTFIND);
    HWND list = GetDlgItem(main_, IDC_LSTITEMS);

    std::vector<std::pair<int, Usage>> curve;
    int answered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        const std::string& postcode = postcodes[i % 2];
        // As a companion program does: the answer marked pending, then the command.
        SaveSetting(registry, kReturnedDataSection, kReturnedDataKey, kCommandRunningStatus);
        std::string error;
        ASSERT_TRUE(WriteMailSlotMessage(slot, "/play:|" + postcode + "|Soak|", error)) << error;
        const bool listed = WaitUntil(
            [&] {
                return IsWindowVisible(main_) && ControlText(find) == postcode && SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 &&
                       FocusOf(main_) == list;
            },
            20, [] { PumpMessages(5); });
        ASSERT_TRUE(listed) << "lookup " << i << ": no rows for " << postcode << "; search box \"" << ControlText(find)
                            << "\"";
        ASSERT_TRUE(BringToFront(main_));
        PressKeys({VK_RETURN});
        std::string answer;
        WaitUntil(
            [&] {
                answer = GetSetting(registry, kReturnedDataSection, kReturnedDataKey, "");
                return answer.rfind(kCommandRunningStatus, 0) != 0;
            },
            20, [] { PumpMessages(5); });
        ASSERT_EQ(FieldOf(answer, 6), postcode) << "lookup " << i << " handed back: " << answer;
        ++answered;
        if (i + 1 == kWarmUp || (i + 1) % 25 == 0 || i + 1 == rounds) curve.emplace_back(i + 1, UsageOf(program_->Process()));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ figure ] %d of %d lookups through the mail slot answered in %.1f s (%.0f ms each)\n", answered, rounds,
                seconds, 1000 * seconds / rounds);
    std::printf("[ figure ] after lookup: handles, GDI objects, user objects, windows, private KB\n");
    for (const auto& [n, u] : curve)
        std::printf("[ figure ]   %5d: %5lu %5lu %5lu %5lu %8zu\n", n, u.handles, u.gdi, u.user, u.windows,
                    u.privateBytes / 1024);

    // Flat after the warm-up: what the first fifty lookups built up, and no more, whatever came after.
    ASSERT_GE(rounds, kWarmUp);
    const auto warm = std::find_if(curve.begin(), curve.end(), [](const auto& point) { return point.first == kWarmUp; });
    ASSERT_NE(warm, curve.end());
    const Usage base = warm->second;
    // Real readings, not a measure that quietly gives nothing.
    ASSERT_GT(base.handles, 0u);
    ASSERT_GT(base.windows, 0u);
    ASSERT_GT(base.privateBytes, 0u);
    Usage most = base;
    for (auto point = warm; point != curve.end(); ++point) {
        const Usage& u = point->second;
        most.handles = std::max(most.handles, u.handles);
        most.gdi = std::max(most.gdi, u.gdi);
        most.user = std::max(most.user, u.user);
        most.windows = std::max(most.windows, u.windows);
        most.privateBytes = std::max(most.privateBytes, u.privateBytes);
    }
    EXPECT_LE(most.handles, base.handles + 10);
    EXPECT_LE(most.gdi, base.gdi + 10);
    EXPECT_LE(most.user, base.user + 10);
    EXPECT_LE(most.windows, base.windows);
    EXPECT_LE(most.privateBytes, base.privateBytes + 4 * 1024 * 1024);
}

}  // namespace
}  // namespace kestro::testing
