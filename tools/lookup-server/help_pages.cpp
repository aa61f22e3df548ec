/*
 * Maps a requested help path to its built-in HTML in two steps. The fixed table turns the path
 * into a file name, and that name is then looked up in kHelpPageFiles. nullptr means the path is
 * unknown or no built-in file has that name.
 */
#include "help_pages.h"

#include <cstring>

namespace kestro::lookup {

const char* HelpPage(const std::string& page) {
    static const struct {
        const char* path;
        const char* file;
    } paths[] = {
        {"/", "home.html"},
        {"/manual/index.htm", "manual.html"},
        {"/manual/web-page-lookup.htm", "web-page-lookup.html"},
        {"/manual/install-another-computer.htm", "install-another-computer.html"},
        {"/manual/install-laptop.htm", "install-laptop.html"},
        {"/help/search-options.htm", "search-options.html"},
        {"/help/applications.htm", "applications.html"},
        {"/help/faq.htm", "faq.html"},
        {"/help/trouble-shooting.htm", "trouble-shooting.html"},
        {"/help/directory-rights.htm", "directory-rights.html"},
        {"/demo/desktop-video.htm", "desktop-video.html"},
        {"/support/remote.htm", "remote-support.html"},
        {"/upgrades.htm", "upgrades.html"},
        {"/terms.htm", "terms.html"},
    };
    for (const auto& p : paths) {
        // The path is compared whole and case-sensitively, so "/manual/" or "/help/FAQ.htm" finds
        // nothing.
        if (page != p.path) continue;
        // If the listed file is not among the built-in ones, the outer loop goes on. Since the
        // paths are distinct, the result is then nullptr.
        for (std::size_t i = 0; i < kHelpPageFileCount; ++i)
            if (std::strcmp(kHelpPageFiles[i].name, p.file) == 0) return kHelpPageFiles[i].html;
    }
    return nullptr;
}

}  // namespace kestro::lookup
