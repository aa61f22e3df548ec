#include "lookup/address_record.h"

namespace kestro {

bool RecordIdTable::Set(std::size_t index, std::string_view id) {
    if (index >= kSlots) return false;
    const Slot slot{chars_.size(), id.size()};
    if (index == slots_.size()) {
        slots_.push_back(slot);  // the usual case: rows are stored in order
    } else {
        if (index > slots_.size()) slots_.resize(index + 1);
        slots_[index] = slot;
    }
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
