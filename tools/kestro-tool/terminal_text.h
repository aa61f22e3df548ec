#pragma once
// Text from a lookup server on its way to a terminal. A reply is the server's to write: an escape
// sequence in it would move the cursor, clear the screen, retitle the window or rewrite lines
// printed before, and a CR or LF would make a value look like several output lines.
#include <string>
#include <string_view>

namespace kestro::tool {

// The text without escape sequences (ESC and the sequence it starts, control strings up to their
// terminator, and the 8-bit forms CSI, OSC, DCS...), with every other control character (C0, DEL
// and C1) as a blank. With keepLineBreaks a line end (CR LF, LF or a lone CR) stays, as LF.
std::string TerminalText(std::string_view text, bool keepLineBreaks = false);

}  // namespace kestro::tool
