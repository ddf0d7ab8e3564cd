// The Open and Save dialogs of the program: each opens with the path and the
// file type chosen in it last time.
#pragma once

#include <string>

#include "export/export_formats.h"
#include "platform/file_dialogs.h"

// True when the user confirmed a file; its path is then in imageDialog, the
// picture last chosen.
bool ChooseImageFile(platform::FileDialogState& imageDialog);
// The same for the picture to drape, on its own state.
bool ChooseDrapeFile(platform::FileDialogState& drapeDialog);
// The Save dialog for format on exportDialog, the last export's: its own file
// type chosen, and the last name proposed with this format's extension; before
// any export, the picture at picturePath's folder and name with it instead
// ("/data/hills.png" proposes "/data/hills.stl" for STL), when there is one.
bool ChooseExportFile(ExportFormat format, platform::FileDialogState& exportDialog,
                      const std::string& picturePath);
