/*
 * Builds the compact address rows. StringPool keeps each distinct text once in one byte block,
 * found through a linear-probing table of (id + 1, hash) slots. Add turns an address into a Row of
 * pool ids and an 8-byte postcode key, and notes whether rows still arrive in key order, so
 * SortByPostcode can skip the sort.
 */
#include "localdata/paf_address_table.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "localdata/postcode_text.h"

namespace kestro::localdata {

namespace {

std::uint32_t HashOf(std::string_view text) {
    // libstdc++'s string hash mixes every byte into the low bits the table's mask keeps.
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

bool KeyLess(const PafAddressTable::Row& a, const PafAddressTable::Row& b) {
    return std::memcmp(a.key, b.key, sizeof a.key) < 0;
}

}  // namespace

// Interning "" first makes it id 0, so a zeroed id names the empty text; 1024 is a power of two,
// as the masks need.
StringPool::StringPool() : offsets_{0}, slots_(1024) { Intern(""); }

std::size_t StringPool::MemoryBytes() const {
    return bytes_.capacity() + offsets_.capacity() * sizeof(std::uint64_t) + slots_.capacity() * sizeof(Slot);
}

std::uint32_t StringPool::Intern(std::string_view text) {
    const std::uint32_t hash = HashOf(text);
    const std::size_t mask = slots_.size() - 1;
    // Probing wraps through the mask, and the loop ends because Grow keeps at least half the slots
    // empty.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.idPlusOne == 0) {
            const auto id = static_cast<std::uint32_t>(Count());
            bytes_.append(text.data(), text.size());
            offsets_.push_back(bytes_.size());
            slot.idPlusOne = id + 1;
            slot.hash = hash;
            if (2 * Count() > slots_.size()) Grow();
            return id;
        }
        // The stored hash rules out most slots before any text is compared.
        if (slot.hash == hash && Text(slot.idPlusOne - 1) == text) return slot.idPlusOne - 1;
    }
}

void StringPool::Grow() {
    std::vector<Slot> bigger(2 * slots_.size());
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.idPlusOne == 0) continue;
        // Slots are re-placed from their stored hashes without reading any text, and ids stay as
        // they were.
        std::size_t i = slot.hash & mask;
        while (bigger[i].idPlusOne != 0) i = (i + 1) & mask;
        bigger[i] = slot;
    }
    slots_.swap(bigger);
}

std::uint32_t PafAddressTable::Id(std::string_view text, std::uint32_t& lastId) {
    if (strings_.Text(lastId) != text) lastId = strings_.Intern(text);
    return lastId;
}

bool PafAddressTable::Add(const PafAddress& a) {
    return Add(a.postcode, a.organisation, a.building, a.number, a.street, a.locality, a.town, a.county);
}

bool PafAddressTable::Add(std::string_view postcode, std::string_view organisation, std::string_view building,
                          std::uint32_t number, std::string_view street, std::string_view locality,
                          std::string_view town, std::string_view county) {
    const std::string key = NormalisePostcode(postcode);
    // A postcode that NormalisePostcode turns into empty text counts as refused, and a key over 8
    // bytes could not be stored in Row::key.
    if (key.empty() || key.size() > sizeof Row::key) {
        ++skipped_;
        return false;
    }
    Row row{};
    std::memcpy(row.key, key.data(), key.size());
    row.organisation = strings_.Intern(organisation);
    row.building = strings_.Intern(building);
    row.number = number;
    row.street = Id(street, lastStreet_);
    row.locality = Id(locality, lastLocality_);
    row.town = Id(town, lastTown_);
    row.county = Id(county, lastCounty_);
    // Only the last row needs comparing, since the rows before it are in order while sorted_
    // holds.
    if (sorted_ && !rows_.empty() && KeyLess(row, rows_.back())) sorted_ = false;
    rows_.push_back(row);
    return true;
}

void PafAddressTable::SortByPostcode() {
    if (sorted_) return;
    std::stable_sort(rows_.begin(), rows_.end(), KeyLess);
    sorted_ = true;
}

}  // namespace kestro::localdata
