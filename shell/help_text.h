// The text of "&Aide...": the window, its menus, fields and buttons, the
// mouse and the keys, and the formats read and written.
#pragma once

#include <string>

// The whole help in the user's language, made anew at each call so that it
// follows the language of the moment.
std::string HelpText();
