/*
 * Backs RecordIdTable's out-of-order stores, lookups, clearing and reserving: every id is appended
 * to one shared text, and its slot records where it starts and how long it is.
 */
#include "lookup/address_record.h"

namespace kestro {

bool RecordIdTable::SetOutOfOrder(std::size_t index, std::string_view id) {
    if (index >= kSlots) return false;
    if (index >= slots_.size()) slots_.resize(index + 1);
    // A slot that is set again points at its new text, and the old characters stay in the text
    // until Clear.
    slots_[index] = Slot{chars_.size(), id.size()};
    chars_.append(id);
    return true;
}

std::string_view RecordIdTable::At(std::size_t index) const {
    if (index >= slots_.size()) return {};
    return std::string_view(chars_).substr(slots_[index].offset, slots_[index].length);
}

void RecordIdTable::Clear() {
    chars_.clear();
    slots_.clear();
}

void RecordIdTable::Reserve(std::size_t rows, std::size_t chars) {
    slots_.reserve(rows < kSlots ? rows : kSlots);
    chars_.reserve(chars);
}

}  // namespace kestro
