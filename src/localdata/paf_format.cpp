/*
 * Feeds the file's checksum in pieces: whole 8-byte words are hashed at once, and leftover bytes
 * wait in pending_ for the next Add or for Value.
 */
#include "localdata/paf_format.h"

namespace kestro::localdata {

void Checksum::Add(std::string_view bytes) {
    // Topping up an earlier part word keeps words aligned as over the whole.
    std::size_t i = 0;
    while (pendingSize_ > 0 && pendingSize_ < 8 && i < bytes.size()) pending_[pendingSize_++] = bytes[i++];
    if (pendingSize_ == 8) {
        hash_ = (hash_ ^ ReadU64(pending_)) * kPrime;
        pendingSize_ = 0;
    }
    for (; i + 8 <= bytes.size(); i += 8) hash_ = (hash_ ^ ReadU64(bytes.data() + i)) * kPrime;
    while (i < bytes.size()) pending_[pendingSize_++] = bytes[i++];
}

std::uint64_t Checksum::Value() const {
    std::uint64_t h = hash_;
    for (std::size_t i = 0; i < pendingSize_; ++i)
        h = (h ^ static_cast<unsigned char>(pending_[i])) * kPrime;
    return h;
}

}  // namespace kestro::localdata
