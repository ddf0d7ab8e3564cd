// The Open and Save dialogs of the program: each opens with the path and the
// file type chosen in it last time.
#pragma once

#include "export/export_formats.h"
#include "platform/file_dialogs.h"

// The picture last chosen, and the path of the last export as its writer
// completed it.
extern platform::FileDialogState imageDialog;
extern platform::FileDialogState exportDialog;

// True when the user confirmed a file; its path is then in the dialog's state.
bool ChooseImageFile();
// The Save dialog for format: its own file type chosen, and the last name
// proposed with this format's extension instead of the last export's.
bool ChooseExportFile(ExportFormat format);
