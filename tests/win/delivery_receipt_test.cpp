// The delivery receipt end to end: the program types an address into an application that loses a key
// now and then, reads the box back and tells the user which field did not arrive whole. The
// application is a window of this test: a frame with one edit box that drops every tenth character.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "fixtures/wait_until.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

constexpr wchar_t kFrameClass[] = L"KestroTestLossyForm";

// The stand-in application: the frame keeps the focus in its edit box, and the box's own window
// procedure is wrapped so that every tenth character typed never reaches it.
class LossyForm {
public:
    LossyForm() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kFrameClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, kFrameClass, L"Order entry", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 480, 320,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        box_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 8, 8, 440, 260,
                               frame_, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box_));
        editProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));
        PumpMessages(100);
    }
    ~LossyForm() {
        DestroyWindow(frame_);
        UnregisterClassW(kFrameClass, GetModuleHandleW(nullptr));
    }

    HWND Frame() const { return frame_; }
    std::string Text() const { return ControlText(box_); }
    static int Dropped() { return dropped_; }

private:
    static LRESULT CALLBACK FrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_SETFOCUS) {
            SetFocus(reinterpret_cast<HWND>(GetWindowLongPtrW(w, GWLP_USERDATA)));
            return 0;
        }
        return DefWindowProcW(w, msg, wp, lp);
    }
    static LRESULT CALLBACK BoxProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_CHAR && ++chars_ % 10 == 0) {
            ++dropped_;
            return 0;
        }
        return CallWindowProcW(editProc_, w, msg, wp, lp);
    }

    HWND frame_ = nullptr, box_ = nullptr;
    static inline WNDPROC editProc_ = nullptr;
    static inline int chars_ = 0, dropped_ = 0;
};

bool IsReceiptNotice(HWND w) { return AllText(w).find(L"did not arrive whole") != std::wstring::npos; }

// The text between two markers, from the first of them on; empty when either is missing.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    if (start == std::string::npos) return "";
    const std::size_t end = text.find(to, start + from.size());
    return end == std::string::npos ? "" : text.substr(start + from.size(), end - start - from.size());
}

// No definition knows the stand-in, so the default one types the test address field after field,
// and the box loses every tenth character that reaches it. Which field that first hits depends on
// what reached the box before the address, which is not the same from run to run under Wine, so the
// test takes the field the notice names and checks that notice against the box: the field is one
// of the address's, its value is not in the box, and what the notice says arrived there is.
TEST_F(ResidentProgram, AnApplicationThatDropsKeysGetsANoticeNamingTheFieldThatDidNotArriveWhole) {
    LossyForm form;
    ASSERT_GE(ActivateOver(form.Frame(), {VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0);
    PressKeys({VK_RETURN});

    HWND notice = nullptr;
    WaitUntil([&] { return (notice = FindDialogOf(pid_, IsReceiptNotice, 50)) != nullptr; }, 20, [] { PumpMessages(20); });
    ASSERT_NE(notice, nullptr) << "no notice; the box holds:\n" << form.Text();
    const std::string text = win32::ToUtf8(AllText(notice));
    SendMessageW(notice, WM_CLOSE, 0, 0);
    const std::map<std::string, std::string> meant = {{"first address line", "1 Victoria Rd"},
                                                      {"second address line", "The East side"},
                                                      {"town", "Marshby"},
                                                      {"county", "Cambridgeshire"},
                                                      {"postcode", "ZZ99 4IU"}};
    const std::string field = Between(text, "where the ", " went");
    const std::string arrived = Between(text, "your application holds \"", "\"");
    ASSERT_EQ(meant.count(field), 1u) << text;
    const std::string box = form.Text();
    EXPECT_EQ(box.find(meant.at(field)), std::string::npos) << text << "\nthe box holds:\n" << box;
    EXPECT_FALSE(arrived.empty()) << text;
    EXPECT_NE(box.find(arrived), std::string::npos) << text << "\nthe box holds:\n" << box;
    EXPECT_GT(LossyForm::Dropped(), 0);
}

}  // namespace
}  // namespace kestro::testing
