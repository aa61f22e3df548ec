// The read-back after a playback: what each edit box holds against what was typed into it.
#include <gtest/gtest.h>

#include "interfacing/delivery_receipt.h"
#include "platform/fake/fake_window_tree.h"

namespace kestro {
namespace {

// Each case types the same three values into one box. It then compares the box's text after the
// playback, read from the offset where the older text ended, against what was typed.
TEST(DeliveryReceipt, AValueThatDidNotArriveWholeIsNamedWithWhatArrived) {
    const struct {
        const char* name;
        std::string before;  // the box's text before the playback
        std::string after;   // and after it
        const char* field;   // the mismatch; nullptr: all arrived
        const char* arrived;
    } cases[] = {
        {"all arrived", "", "1 Victoria Rd\r\nMarshby\r\nZZ99 4IU\r\n", nullptr, ""},
        {"all arrived after older text", "Dear Sir,\r\n", "Dear Sir,\r\n1 Victoria Rd\r\nMarshby\r\nZZ99 4IU\r\n", nullptr, ""},
        {"a dropped key", "", "1 Victoria Rd\r\nMarhby\r\nZZ99 4IU\r\n", "TOWN", "Marhby"},
        {"a doubled key", "", "1 Victoria Rd\r\nMarshby\r\nZZ99 44IU\r\n", "POSTCODE", "ZZ99 44IU"},
        {"a word completed by the box", "", "1 Victoria Road\r\nMarshby\r\nZZ99 4IU\r\n", "LINE1", "1 Victoria Road"},
        {"values run together", "", "1 Victoria RdMarshbyZZ99 4IU", nullptr, ""},
        {"a changed character", "", "1 Victoria Rd\r\nMarshby\r\nZZ99 4IÜ\r\n", "POSTCODE", "ZZ99 4I\xC3"},
        {"the older text is never shown", "Private notes here\r\n", "Private notes here\r\n1 Vctoria Rd\r\nMarshby\r\nZZ99 4IU\r\n",
         "LINE1", "1 Vctoria Rd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree desktop;
        // A single top-level Edit window whose text is the box's content after the playback.
        const WindowId box = desktop.AddTopLevel({c.after, 0, 0, kNoWindow, true, {}, "Edit"});
        DeliveryReceipt receipt;
        // The length of the older text is the offset where typing began, so text that was already
        // there is not compared.
        receipt.Typed(box, c.before.size(), "LINE1", "1 Victoria Rd");
        receipt.Typed(box, c.before.size(), "TOWN", "Marshby");
        receipt.Typed(box, c.before.size(), "POSTCODE", "ZZ99 4IU");
        // Check reads the box through the fake window tree. It returns the first value that did
        // not arrive whole, or nothing.
        const auto mismatch = receipt.Check(desktop);
        if (!c.field) {
            EXPECT_FALSE(mismatch.has_value()) << mismatch->field;
            continue;
        }
        ASSERT_TRUE(mismatch.has_value());
        EXPECT_EQ(mismatch->field, c.field);
        // Only the start of what arrived is compared. In the changed-character case, that start
        // runs up to the first byte of the UTF-8 Ü.
        EXPECT_EQ(mismatch->arrived.substr(0, std::string(c.arrived).size()), c.arrived);
        // Even when the mismatch lies next to the older text, none of that text is reported back.
        EXPECT_EQ(mismatch->arrived.find("Private"), std::string::npos);
    }
}

TEST(DeliveryReceipt, OnlyEditAndRichEditBoxesAreRead) {
    // Edit and RichEdit class names are accepted in any case and with the suffixes shown.
    for (const char* edit : {"Edit", "EDIT", "RichEdit20W", "RICHEDIT50W", "RichEdit"}) EXPECT_TRUE(IsEditClass(edit)) << edit;
    for (const char* other : {"", "Static", "Button", "ComboBox", "Internet Explorer_Server", "Chrome_RenderWidgetHostHWND"})
        EXPECT_FALSE(IsEditClass(other)) << other;
}

TEST(DeliveryReceipt, TheNoticeNamesTheFieldInWords) {
    // The field code TOWN is turned into the words "the town" in the notice.
    EXPECT_EQ(ReceiptMismatchMessage({"TOWN", "Marhby"}),
              "The address did not arrive whole: where the town went, your application holds \"Marhby\". "
              "Please check the address there.");
}

}  // namespace
}  // namespace kestro
