#pragma once
// The copy window (modal, top-most: the composed address to copy) and the clipboard notice (top-most,
// shown without waiting, closing itself).
#include <windows.h>

#include "delivery/copy_window.h"

namespace kestro::app {

// Shows the copy window until the user presses Copy or closes it.
void ShowCopyWindowDialog(HINSTANCE instance, const CopyWindowState& state);
// Brings the open copy window to the front (nothing when none is open).
void BringCopyWindowDialogToFront();

// Shows the notice; it closes itself after its time.
void ShowClipboardNoticeWindow(HINSTANCE instance, const ClipboardNotice& notice);

}  // namespace kestro::app
