#pragma once
// The help pages: short HTML pages about the program (data/help/*.html, built into the server),
// served under the base address at the paths the program opens them by.
#include <cstddef>
#include <string>

namespace kestro::lookup {

struct HelpPageFile {
    const char* name;  // "faq.html"
    const char* html;
};
extern const HelpPageFile kHelpPageFiles[];
extern const std::size_t kHelpPageFileCount;

// The page served at the path below the base path, in lower case ("/help/faq.htm"); null for none.
const char* HelpPage(const std::string& page);

}  // namespace kestro::lookup
