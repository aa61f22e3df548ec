#pragma once
// The registry: string and 32-bit values under the two predefined roots the program uses.
#include <cstdint>
#include <optional>
#include <string>

namespace kestro {

enum class RegRoot { LocalMachine, CurrentUser };

struct RegValue {
    enum class Kind { String, ExpandString, Number, Other };
    Kind kind = Kind::String;
    std::string text;          // String / ExpandString: UTF-8, cut at the first NUL
    std::uint32_t number = 0;  // Number
};

class Registry {
public:
    virtual ~Registry() = default;
    // Creates or opens the key and stores the text (UTF-8).
    virtual bool WriteString(RegRoot root, const std::string& key, const std::string& name,
                             const std::string& text, bool expand) = 0;
    virtual bool WriteNumber(RegRoot root, const std::string& key, const std::string& name,
                             std::uint32_t number) = 0;
    // Nothing when the key or the value can't be read.
    virtual std::optional<RegValue> Read(RegRoot root, const std::string& key,
                                         const std::string& name) = 0;
    // Removes the value; the key stays. True when the value is gone afterwards (also when there
    // was none).
    virtual bool DeleteValue(RegRoot root, const std::string& key, const std::string& name) = 0;
};

}  // namespace kestro
