// The text of "&Aide...": the window, its menus, fields and buttons, the
// mouse and the keys, and the formats read and written.
#pragma once

const char* HelpText();
