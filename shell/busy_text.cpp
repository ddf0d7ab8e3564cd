/*
 * Hands a fixed waiting notice to the 3D view's text overlay.
 */
#include "shell/busy_text.h"

#include "view/gl_view.h"

void ShowBusyText() { ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255}); }
