// The commands of the main window's menu.
#pragma once

// Set while a command or a settings button is working, message boxes of
// that work included; commands and buttons that arrive meanwhile are ignored.
extern int commandInProgress;

// Runs the command of a menu id (4001 to 4011); other ids do nothing.
// "&Standard" and "&Paysage seulement" belong to the main window.
void RunMenuCommand(int id);
// "Veuillez patienter..." in white at 10, 10, over the 3D view, shown at once.
void ShowBusyText();
