// The 3D view: the child window that owns the GL context and the projection,
// and paints the document's terrain or the flat placeholder grid, as the
// mouse and the keys move it.
#pragma once

#include <cstdint>

#include "platform/gl_surface.h"
#include "platform/window_system.h"
#include "terrain/terrain_document.h"
#include "view/camera.h"
#include "view/frame_slices.h"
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
// What covers the lit terrain: the seed's green, its picture, or the colours
// TakeTerrainColours gave for its build (green until they come).
enum class TerrainLook { Green, Picture, Colours };
void ShowTerrainLook(TerrainLook look);
// Takes colours (width x height pixels of 4 bytes, rows from the top),
// covering the footprint of the terrain of build as its picture does, for
// TerrainLook::Colours; repaints when that is shown.
void TakeTerrainColours(HeapArray<std::uint8_t> colours, int width, int height,
                        std::uint64_t build);
// "Ombrage doux": the lit terrain with one normal per point (the mean of
// the faces around it), or one per face; the wireframe stays as it is.
void ShowSmoothShading(bool smooth);
// Whether the view holds face normals: made when it draws a terrain lit (once
// a build), released when it draws anything else or draws it smooth.
bool HoldsFaceNormals();
// Makes the normals of the document's terrain now (per point when smooth),
// as the lit view will need them, so that a lack of memory is known before it
// paints. Returns false when they do not fit.
bool PrepareFaceNormals();
// Takes the face normals of the document's terrain of build, made off the
// window's thread, so that its first lit frame need not make them.
void TakeFaceNormals(HeapArray<FaceNormal> faceNormals, std::uint64_t build);
// Releases what the view made from the terrain (its arrays, normals and
// light mesh), once the document is emptied; the next paint makes what it
// needs.
void ReleaseTerrainArrays();
// Takes mesh, a light stand-in for the terrain of build `build` (its
// mesh.build), to draw while the mouse drags the view or the wheel turned
// less than a quarter of a second ago; the full terrain is drawn again once
// they rest. Dropped at once when the document's terrain is no longer of
// that build, or later when it changes or is emptied. Repaints when it comes
// during a move.
void TakeLightMesh(TerrainMesh mesh, std::uint64_t build);
// Whether the view holds a light mesh, and whether its last frame drew it.
bool HoldsLightMesh();
bool LightMeshDrawn();

// Frames of many parts are drawn a slice a turn of the loop, into the back
// buffer, and shown once whole: the window keeps showing the last frame and
// serving its events meanwhile. A Paint, or anything found changed at the
// next slice, begins the frame again; the light mesh, while the mouse
// moves, is drawn whole.
FrameSlicing DefaultFrameSlicing();
// For the tests, which lower it to slice small terrains; kept until set again.
void SetFrameSlicing(const FrameSlicing& slicing);
// Whether a frame is being drawn in slices, not yet shown.
bool FrameUnderway();
// The build of the terrain the last frame shown drew; 0 for the grid, or
// before any frame.
std::uint64_t BuildShown();
