// The Open and Save dialogs of the program: each opens with the path and the
// file type chosen in it last time.
#pragma once

#include "export/export_formats.h"
#include "platform/file_dialogs.h"

// True when the user confirmed a file; its path is then in imageDialog, the
// picture last chosen.
bool ChooseImageFile(platform::FileDialogState& imageDialog);
// The Save dialog for format on exportDialog, the last export's: its own file
// type chosen, and the last name proposed with this format's extension.
bool ChooseExportFile(ExportFormat format, platform::FileDialogState& exportDialog);
