// One unit normal per face, for the lit view.
#pragma once

// Allocates and fills document.mesh.normals from the points and faces; the
// array must not exist. Returns 1, or 0 when it cannot be allocated.
int ComputeFaceNormals();

// Releases document.mesh.normals.
void FreeFaceNormals();
