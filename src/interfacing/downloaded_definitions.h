#pragma once
// Definitions downloaded from the lookup server are code from the network: they say which window
// an address is typed into and which keys are pressed around it. A downloaded set is checked before
// it replaces Definitions.xml, and refused whole when one of its definitions could reach beyond the
// application the user came from:
// - a key string that leaves or closes that application: Ctrl+Esc, Ctrl+Shift+Esc, the Windows
//   key, Alt+Tab, Alt+Esc, Alt+F4 (with a raw Esc or TAB character counted as the key);
// - a first window condition whose text holds fewer than three letters or digits (A-Z, a-z, 0-9),
//   which would match almost any window ("+ - ").
// The user's own definitions are not checked: they are the user's.
#include <string>
#include <string_view>

namespace kestro {

// The first key combination of the key string that leaves or closes the target application, as
// the user names it ("Alt+F4"); empty when there is none. The key string is taken as a definition
// gives it and also with "{comma}" and "{space}" converted, so that neither form slips through.
std::string LeavingKeys(std::string_view keyString);

// Why a downloaded definition may not be used; empty when it may. A definition without a
// definition string is an unused slot and never matched: it passes.
std::string DownloadedDefinitionProblem(std::string_view windowDef, std::string_view def);

// The first problem of a downloaded definitions text (the records of its <DefData> element, read
// as the store reads them), naming the definition: "definition 9999 (Any): ..."; empty when every
// definition may be used.
std::string DownloadedDefinitionsProblem(std::string_view text);

}  // namespace kestro
