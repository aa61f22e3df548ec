#pragma once
// The query values of a request by their key, compared without regard to case (the client spells one
// key "co" in one request and "CO" in another); the first of repeated keys counts. A value that is
// missing reads as "".
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestro::lookup {

class Query {
public:
    // Throws Refusal when a value holds a control character.
    explicit Query(const std::vector<std::pair<std::string, std::string>>& params);

    std::string Text(const char* key) const;
    // A number (32 bits, as the client sends them); throws Refusal when it is none.
    std::int64_t Number(const char* key) const;
    std::int64_t NumberOr(const char* key, std::int64_t fallback) const;
    // A value the client scrambled; throws Refusal when it can't be unscrambled.
    std::string Plain(const char* key) const;
    // A number the client scrambled.
    std::int64_t PlainNumber(const char* key) const;
    // A value the client scrambled, under a key spelt exactly so: for a page whose keys differ only in
    // case.
    std::string PlainExact(const char* key) const;

private:
    std::multimap<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> exact_;
};

}  // namespace kestro::lookup
