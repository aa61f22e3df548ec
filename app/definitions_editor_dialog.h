#pragma once
#include <windows.h>

#include "interfacing/interface_defs.h"
#include "shell/definitions_editor.h"

namespace kestro::app {

// The definitions editor's window over DefinitionsEditor: it renders the editor's state and hands
// each click to it, writing what the user typed into the editor's form first. Modal; the lookup
// window's hot keys and timers keep running while it is open.
class DefinitionsEditorDialog {
public:
    DefinitionsEditorDialog(HINSTANCE instance, DefinitionsEditor& editor, DefinitionUploader upload)
        : instance_(instance), editor_(editor), upload_(std::move(upload)) {}

    // Shows the editor until the user closes it.
    void Run(HWND owner);
    // While it is open: what the user typed goes into the editor's form (before the program changes
    // the editor), and the editor's state is shown again (after).
    void ReadForm();
    void Render();

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Init();
    void Command(int id, int notification);
    void ReadOptions();

    HINSTANCE instance_;
    DefinitionsEditor& editor_;
    DefinitionUploader upload_;
    HWND window_ = nullptr;
};

}  // namespace kestro::app
