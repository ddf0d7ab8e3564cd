// The Open and Save dialogs of the program: each opens with the path and the
// file type chosen in it last time.
#pragma once

#include "platform/file_dialogs.h"

// The picture last chosen, and the path of the last export as its writer
// completed it.
extern platform::FileDialogState imageDialog;
extern platform::FileDialogState exportDialog;

// True when the user confirmed a file; its path is then in the dialog's state.
bool ChooseImageFile();
bool ChooseExportFile();
