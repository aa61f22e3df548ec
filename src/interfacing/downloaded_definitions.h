#pragma once
// Definitions downloaded from the lookup server are code from the network: they say which window
// an address is typed into and which keys are pressed around it. A downloaded set is checked before
// it replaces Definitions.xml (and again when the program loads Definitions.xml), and refused whole
// when one of its definitions could reach beyond typing an address into the application it names:
// - a first window condition, or a further one that asks for a text to be there ("FC_MC=" ...),
//   whose text holds fewer than three letters or digits (A-Z, a-z, 0-9), which would match almost
//   any window ("+ - ", "FC_MC= ");
// - a window definition that holds for a window naming no application: an empty title, a title of
//   everyday words, running applications that hold only their labels (":APP 1:") or the program's
//   own window, window texts holding only the description's marks ("<WIN_"). The matching itself
//   decides, whatever the operator or keyword, with the "FC_NOT_MC=" conditions left out: a list
//   of titles a window must not show can always be written to miss the few windows tried;
// - a key string with a key other than those that move between fields (Tab, Shift+Tab, the arrows,
//   Home, End, Page Up, Page Down) and Enter: no Ctrl, Alt or Windows key combination, no Delete,
//   Backspace, Esc or function key, no control character;
// - more than two characters of the definition's own typed in a row (a separator such as ", " is
//   fine; a command is not). The address values between the key strings break a row; keys with no
//   value between them (a group that types no field, a field that may be empty and is then skipped
//   with its keys) count as one row, as the playback would type them;
// - Enter in a definition for a console window (console paste means, a condition that names a
//   command interpreter or holds for a console's window): the address values come from the same
//   server, and Enter after them would run them as a command. There the user presses Enter;
// - key strings that together press more keys than one playback sends (kPlaybackKeyLimit);
// - a set larger than kMostDefinitionsSetBytes.
// The user's own definitions are not refused: they are the user's (user_definition_warnings.h
// says what in them would be refused here).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The most characters of its own a downloaded definition may type in a row.
inline constexpr int kMostOwnCharactersInARow = 2;

// The largest set of definitions accepted: room for every downloaded slot with a definition of
// about a thousand characters, where the sets served run to a few hundred bytes a definition.
inline constexpr std::size_t kMostDefinitionsSetBytes = 1024 * 1024;

// Why the window definition could hold for a window that names no application; empty when it
// names one. The first condition, and each further one that asks for a text to be there, must
// hold at least three letters or digits (A-Z, a-z, 0-9); with its "FC_NOT_MC=" conditions left
// out, the definition must hold for none of a fixed set of windows that name no application (an
// empty title, a title of everyday words, running applications that hold only their labels, the
// program's own window, window texts that hold only the window description's own marks).
std::string WindowDefinitionProblem(std::string_view windowDef);
// The last part of that: why the window definition, its "FC_NOT_MC=" conditions left out, holds
// for one of the windows that name no application; empty when it holds for none of them.
std::string NamelessWindowProblem(std::string_view windowDef);

// Why a downloaded definition may not be used; empty when it may. A definition without a
// definition string is an unused slot and never matched: it passes.
std::string DownloadedDefinitionProblem(std::string_view windowDef, std::string_view def);

// The problems of a definitions text (the records of its <DefData> element, read as the store reads
// them), one line for each refused definition, naming it: "definition 9999 (Any): ..."; empty when
// every definition may be used.
std::vector<std::string> DownloadedDefinitionsProblems(std::string_view text);
// The first of them; empty when every definition may be used.
std::string DownloadedDefinitionsProblem(std::string_view text);

}  // namespace kestro
