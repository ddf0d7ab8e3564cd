// What the window shows while a picture loads or the terrain is rebuilt.
#pragma once

// "Veuillez patienter..." in white at 10, 10, over the 3D view, shown at once.
void ShowBusyText();
