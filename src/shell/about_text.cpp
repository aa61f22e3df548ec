/*
 * Builds the text of the about box from a Session: the dotted version, the account number, the
 * lookup server's base address and where addresses come from. The text ends with a fixed note on
 * the build tools and licences. Lines are separated by CRLF, and a blank line separates the
 * blocks.
 */
#include "shell/about_text.h"

#include "common/version.h"

namespace kestro {

std::string AboutText(const Session& session) {
    const ProgramState& state = session.state;
    std::string text = "Kestro Postcode Lookup, version " + ProgramVersionDotted(state.Version) + "\r\n\r\n";
    // An account number of zero or below reads "none yet", so a program that has not registered
    // yet shows no number.
    text += "Account number: " + (session.identity.COID > 0 ? std::to_string(session.identity.COID) : "none yet") + "\r\n";
    text += "Lookup server: " + session.addresses.BaseAddress() + "\r\n";
    text += "Addresses from: ";
    if (!state.LocalDataMode) {
        text += "the lookup server";
    } else {
        text += "the local data files in " + state.InstallPath + " (";
        text += state.LocalFullData ? "full addresses" : "";
        text += state.LocalFullData && state.LocalThoroughfareData ? " and " : "";
        text += state.LocalThoroughfareData ? "thoroughfares" : "";
        text += ")";
    }
    text += "\r\n\r\n";
    text += "Built with the GNU C++ compiler (MinGW-w64). Its runtime libraries are linked into the program "
            "under the GCC Runtime Library Exception (libstdc++, libgcc) and the MinGW-w64 and winpthreads "
            "licences (zlib/MIT-style); no other library is shipped.";
    return text;
}

}  // namespace kestro
