// The status bar's text while the window is idle.
#pragma once

#include <string>

#include "shell/shell.h"

// The terrain shown (TerrainSummary), or nothing when there is none.
void ShowTerrainSummary(Shell& shell);
// The file just written at path, as its writer completed the name, with its
// size on the disk, then " · " and more when given.
void ShowWritten(Shell& shell, const std::string& path, const std::string& more = {});
