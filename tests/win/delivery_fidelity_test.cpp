// Addresses made of the most awkward text a record can hold arrive in notepad exactly: the key-syntax
// characters, quotes, tabs, letters outside Windows-1252, empty fields and 200-character lines, typed
// key by key (speed 1) and pasted through the clipboard (speed 3). The addresses come from a seeded
// generator, so a failure names an address that can be made again.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "interfacing/playback.h"
#include "program_runner.h"
#include "proof_counts.h"
#include "real_desktop.h"

namespace kestro::testing {
namespace {

constexpr unsigned kSeed = 20261213;

// Pieces a field is made of, each one character (UTF-8).
const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> p;
        for (const char* s : {"+", "^", "%", "~", "(", ")", "{", "}", "[", "]", "\"", "'", "\t", " ", "&", ",", "|"})
            p.emplace_back(s);
        // Polish and Greek letters (not in Windows-1252), and some that are.
        for (const char* s : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ł", "Ż", "α", "β", "γ", "δ", "λ", "π",
                              "Ω", "Σ", "é", "ü", "£", "€"})
            p.emplace_back(s);
        for (char c = 'a'; c <= 'z'; ++c) p.emplace_back(1, c);
        for (char c = 'A'; c <= 'Z'; c += 3) p.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) p.emplace_back(1, c);
        return p;
    }();
    return pieces;
}

std::string Field(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(random);
    if (kind < 3) return "";  // an empty field: nothing is typed for it, not even its Enter
    const int length = kind == 19 ? 200 : std::uniform_int_distribution<int>(1, 40)(random);
    std::string text;
    std::uniform_int_distribution<std::size_t> pick(0, Pieces().size() - 1);
    for (int i = 0; i < length; ++i) text += Pieces()[pick(random)];
    return text;
}

PlaybackAddress Generated(std::mt19937& random) {
    PlaybackAddress a;
    for (std::string* f : {&a.company, &a.line1, &a.line2, &a.line3, &a.town, &a.county, &a.postcode}) *f = Field(random);
    return a;
}

// What notepad holds after the definition below: each field with a value, then Enter.
std::string AsTyped(const PlaybackAddress& a) {
    std::string text;
    for (const std::string* f : {&a.company, &a.line1, &a.line2, &a.line3, &a.town, &a.county, &a.postcode})
        if (!f->empty()) text += *f + "\r\n";
    return text;
}

std::string Definition(int speed) {
    return "App,," + std::to_string(speed) +
           ",,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,LINE3,{enter},,1,TOWN,{enter},,1,"
           "COUNTY,{enter},,1,POSTCODE,{enter},";
}

struct Speed {
    const char* name;
    int speed;
};

TEST(DeliveryFidelity, GeneratedHostileAddressesArriveInNotepadCharacterForCharacter) {
    const int count = ProofRounds(12, 1000);
    for (const Speed s : {Speed{"typed key by key (speed 1)", 1}, Speed{"pasted through the clipboard (speed 3)", 3}}) {
        SCOPED_TRACE(s.name);
        Notepad notepad;
        ASSERT_TRUE(notepad.Ready());
        ASSERT_TRUE(BringToFront(notepad.Frame()));
        RealDesktop real;
        std::mt19937 random(kSeed);
        int exact = 0;
        std::size_t characters = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const PlaybackAddress address = Generated(random);
            const std::string expected = AsTyped(address);
            notepad.Clear();
            PlaybackDesktop desktop = real.Desktop();
            PlayDefinition(Definition(s.speed), 1, address, {}, desktop);
            // A long address is still arriving for some seconds after the playback: the wait goes on
            // while the text grows, and ends three seconds after it last changed.
            std::string arrived = notepad.Text();
            for (ULONGLONG quiet = GetTickCount64() + 3000; arrived != expected && GetTickCount64() < quiet;) {
                PumpMessages(10);
                std::string now = notepad.Text();
                if (now != arrived) quiet = GetTickCount64() + 3000;
                arrived = std::move(now);
            }
            if (arrived == expected) {
                ++exact;
                characters += expected.size();
            } else {
                ADD_FAILURE() << "address " << i << " (seed " << kSeed << ") arrived as\n[" << arrived << "]\ninstead of\n["
                              << expected << "]";
                ASSERT_TRUE(BringToFront(notepad.Frame()));
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("[ figure ] %s: %d of %d generated addresses exact (%zu bytes), %.1f s, %.0f ms each\n", s.name,
                    exact, count, characters, seconds, 1000 * seconds / count);
        EXPECT_EQ(exact, count);
    }
}

}  // namespace
}  // namespace kestro::testing
