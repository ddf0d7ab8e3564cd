// The 3D view: the child window that owns the GL context and the projection,
// and paints the document's terrain or the flat placeholder grid, as the
// mouse and the keys move it.
#pragma once

#include "platform/gl_surface.h"
#include "platform/window_system.h"
#include "terrain/terrain_document.h"
#include "view/camera.h"
#include "view/view_state.h"

extern platform::Window* glView;
extern platform::GlContext* glViewContext;

// Creates the view at rect of parent, painting from document as state says
// (whose rotation the mouse turns), with its context current; both must
// outlive the view. Returns true, or false after a failure that has been shown
// (caption "ERROR"), what was made torn down first.
bool CreateGlView(platform::Window& parent, platform::Rect rect, const TerrainDocument& document,
                  ViewState& state);
// Releases the context and the window, telling what could not be (caption
// "SHUTDOWN ERROR").
void DestroyGlView();
void SetupProjection(int width, int height);
// Draws the current frame again with text over it, and shows it at once: no
// event needs to run. Does nothing without a view.
void ShowTextOverView(int x, int y, const char* text, platform::Colour colour);

// "Vue initiale": the start view, unturned.
void ShowStartView();
// "Cadrer le terrain": the terrain (or the grid) and the base square, relief
// included, as large as they fit, seen from where the view looks now.
void FrameTerrain();
// "Texture": the picture draped over the lit terrain, or not.
void ShowPictureOnTerrain(bool shown);
// Whether the view holds face normals: made when it draws a terrain lit (once
// a build), released when it draws anything else.
bool HoldsFaceNormals();
// Makes the face normals of the document's terrain now, as the lit view will
// need them, so that a lack of memory is known before it paints. Returns
// false when they do not fit.
bool PrepareFaceNormals();
// Takes the face normals of the document's terrain of build, made off the
// window's thread, so that its first lit frame need not make them.
void TakeFaceNormals(HeapArray<FaceNormal> faceNormals, std::uint64_t build);
// Releases what the view made from the terrain (its arrays and face
// normals), once the document is emptied; the next paint makes what it needs.
void ReleaseTerrainArrays();
