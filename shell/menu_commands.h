// The commands of the main window's menu.
#pragma once

#include <string>

// Set while a command or a settings button is working, message boxes of
// that work included; commands and buttons that arrive meanwhile are ignored.
extern int commandInProgress;

// Runs the command of a menu id of the "&Fichier" and "&Aide" menus; other
// ids do nothing.
// "&Standard" and "&Paysage seulement" belong to the main window.
void RunMenuCommand(int id);
// Opens the picture at path as "&Ouvrir image" opens the one chosen: for a
// file dropped on the window, chosen among the recent ones or named on the
// command line. Ignored while a command is working.
void OpenFileNamed(const std::string& path);
// "Veuillez patienter..." in white at 10, 10, over the 3D view, shown at once.
void ShowBusyText();
