// The Open and Save dialogs of the program on their persistent records.
#pragma once

#include <string>

#include "platform/file_dialogs.h"

extern std::string imagePath;
extern std::string imageFileTitle;
extern std::string exportPath;
extern std::string exportFileTitle;
extern platform::FileDialogRecord imageFileDialog;
extern platform::FileDialogRecord exportFileDialog;

void InitImageFileDialog(platform::WindowHandle owner);
void InitExportFileDialog(platform::WindowHandle owner);
// Nonzero when the user confirmed a file.
int ChooseImageFile(platform::WindowHandle owner, std::string& path, std::string& fileTitle);
int ChooseExportFile(platform::WindowHandle owner, std::string& path, std::string& fileTitle);
