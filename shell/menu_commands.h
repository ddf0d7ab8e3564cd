// The commands of the main window's menu.
#pragma once

#include <string>

#include "shell/shell.h"

// Runs the command of a menu id of the "&Fichier" and "&Aide" menus on
// shell; other ids do nothing, and so does any while a command is working.
// "&Standard" and "&Paysage seulement" belong to the main window.
void RunMenuCommand(Shell& shell, int id);
// Opens the picture at path as "&Ouvrir image" opens the one chosen: for a
// file dropped on the window, chosen among the recent ones or named on the
// command line. Ignored while a command is working.
void OpenFileNamed(Shell& shell, const std::string& path);
