#pragma once
// The access prompt of the definitions editor: renders the core's EditorAccessState and hands OK and
// Cancel to EditorAccess. It decides nothing itself.
#include <windows.h>

#include "shell/editor_access.h"

namespace kestro::app {

// Opens the access afresh (the setting is read again, every try left), shows the prompt modally over
// owner (may be null) and returns how it ended: Granted, Refused or Abandoned (also when the dialog
// could not be shown).
EditorAccessOutcome RunEditorAccessPrompt(HWND owner, EditorAccess& access);

}  // namespace kestro::app
