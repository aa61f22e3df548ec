#pragma once
// What a playback typed into the edit boxes of the target, read back after it: a key the target
// dropped or doubled, a box that completed a word by itself, an input method that changed a
// character. Only standard edit boxes (Edit and RichEdit classes) are read, and only to compare:
// nothing of their text is kept beyond the part where a value should have arrived.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_tree.h"

namespace kestro {

// An edit box's class, whose text says what arrived.
bool IsEditClass(std::string_view className);

// Enough of an edit box's text for an address typed into a box that already holds a page or two.
constexpr std::size_t kMostEditBoxCharacters = 65536;

struct ReceiptMismatch {
    std::string field;    // the address field whose value did not arrive whole (LINE1, TOWN ...)
    std::string arrived;  // what the box holds where it should be
};

class DeliveryReceipt {
public:
    // A value is about to be typed into the control for the field; the box holds lengthBefore bytes
    // of text (counted when the box is first typed into, and not kept).
    void Typed(WindowId control, std::size_t lengthBefore, std::string field, std::string value);
    bool Empty() const { return typed_.empty(); }
    // A value was typed into the control already.
    bool Has(WindowId control) const {
        for (const Entry& e : typed_)
            if (e.control == control) return true;
        return false;
    }
    // The first value, in the order typed, that is not in its box after the values typed there
    // before it; nothing when every one arrived.
    std::optional<ReceiptMismatch> Check(WindowTree& windows) const;

private:
    struct Entry {
        WindowId control;
        std::size_t lengthBefore;
        std::string field, value;
    };
    std::vector<Entry> typed_;
};

// The notice of a mismatch, for the user and the error log.
std::string ReceiptMismatchMessage(const ReceiptMismatch& mismatch);

}  // namespace kestro
