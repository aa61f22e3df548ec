// The delivery receipt end to end: the program types an address into an application that loses a key
// now and then, reads the box back and tells the user which field did not arrive whole. The
// application is a window of this test: a frame with one edit box that drops every tenth character.
#include <gtest/gtest.h>
#include <windows.h>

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

// No definition knows the stand-in, so the default one types the test address field after field:
// its tenth character, the "a" of "Victoria", is lost on the way in, and the notice names that line
// and shows what the box holds there.
TEST_F(ResidentProgram, AnApplicationThatDropsKeysGetsANoticeNamingTheFieldThatDidNotArriveWhole) {
    LossyForm form;
    ASSERT_GE(ActivateOver(form.Frame(), {VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows("ZZ99"), 0);
    PressKeys({VK_RETURN});

    HWND notice = nullptr;
    WaitUntil([&] { return (notice = FindDialogOf(pid_, IsReceiptNotice, 50)) != nullptr; }, 20, [] { PumpMessages(20); });
    ASSERT_NE(notice, nullptr) << "no notice; the box holds:\n" << form.Text();
    const std::string text = win32::ToUtf8(AllText(notice));
    EXPECT_NE(text.find("where the first address line went, your application holds \"1 Victori Rd\""), std::string::npos)
        << text;
    EXPECT_GT(LossyForm::Dropped(), 0);
    // The box really is short of a key: the notice is about what arrived, not a guess.
    EXPECT_NE(form.Text().find("1 Victori Rd"), std::string::npos) << form.Text();
    SendMessageW(notice, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace kestro::testing
