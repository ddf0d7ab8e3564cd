// How the 3D view shows the document: what "Grille", "Rotation" and the
// mouse's turn set. The window owns it; the core's document knows nothing of
// it.
#pragma once

struct ViewState {
    bool shaded = false;           // lit and filled; the wireframe otherwise
    float rotationDegrees = 0.0f;  // the scene's turn about the vertical axis, 0 to 360
};
