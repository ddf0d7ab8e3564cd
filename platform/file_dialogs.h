// The Open and Save dialogs. Backends: wxWidgets' native dialogs; scripted
// in the tests.
#pragma once

#include <string>

namespace platform {

struct FileFilter {
    const char* description;  // shown in the file-type box
    const char* patterns;     // separated by ';', matched whatever the case of the names
};

// What a dialog remembers from one opening to the next.
struct FileDialogState {
    std::string path;     // the initial file name and folder; the chosen path after
    int filterIndex = 0;  // 0-based; the chosen file type after
};

enum class FileDialogKind {
    Open,
    Save,  // asks before replacing a file that exists
};

// Shows the dialog, modal to the program's frame, starting from state. True
// when the user confirmed a file, state then updated; false when cancelled
// or failed, state as it was.
bool RunFileDialog(FileDialogKind kind, const FileFilter* filters, int filterCount,
                   FileDialogState& state);

}  // namespace platform
