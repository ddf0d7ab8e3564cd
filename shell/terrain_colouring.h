// The window's colours: "Couleurs", "Palette" and "Bandes" read and applied,
// the view's colours made off the window's thread, the colours an export
// carries, and the ramp's legend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "platform/window_system.h"
#include "shell/shell.h"
#include "terrain/colour_image.h"
#include "terrain/heap_array.h"
#include "terrain/point_colours.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// The labels of "Couleurs", in the order of ColourLook, and of "Palette":
// the built-in ramps as the converter names them, then a colour file; each
// list ends with null. French, to be shown through _() (the ramps' names
// stay).
extern const char* const kColourLookLabels[];
extern const char* const kRampLabels[];

// The points' colour mode of look; Picture for the green and the picture,
// which colour no point.
ColourMode ModeOfLook(ColourLook look);
// Whether look colours by height through the ramp.
bool ColoursByHeight(ColourLook look);

// What "Couleurs", "Palette" and "Bandes" hold, the ramp loaded; "fichier…"
// newly chosen asks for the colour file first. A colour file that cannot be
// read or is none, and bands refused, are named in a box as the fields are,
// the controls then show what is in effect again, and nothing is returned;
// nor when the file's dialog is cancelled.
std::optional<WindowColouring> ReadTypedColouring(Shell& shell);
// colouring becomes the shell's; the view follows (ColourShownTerrain).
void TakeColouring(Shell& shell, WindowColouring colouring);
// The controls and the legend show the colouring in effect.
void ShowColouringInEffect(Shell& shell);

// Covers the view's terrain as the colouring says: at once for the green and
// the picture; the colours are made off the window's thread as the window's
// other work, in the phase "Couleurs", and shown once made if the terrain is
// still the one shown.
void ColourShownTerrain(Shell& shell);

// Whether format's files carry the points' colours.
bool CarriesColours(ExportFormat format);
// The colours an export in format of document's terrain carries as
// colouring says (ComputeExportColours): none (both empty, Done) for a look
// that colours no point, a format that carries none, or tiles. Reads
// document alone: safe off the window's thread while the window only reads it.
WorkResult ExportColours(const TerrainDocument& document, const WindowColouring& colouring,
                         ExportFormat format, HeapArray<std::uint8_t>& points, ColourImage& image,
                         WorkProgress* progress = nullptr);
// Why the bands of colouring cannot go to format with settings over
// picture (tiles, two levels on one height of the terrain), in French, or
// empty; empty without bands.
std::string BandsExportRefusal(const WindowColouring& colouring, const TerrainSettings& settings,
                               const PictureImage& picture, ExportFormat format);
// The levels of colouring's bands as heights of the terrain of settings over
// picture, as the converter makes them.
std::vector<float> BandHeights(const WindowColouring& colouring, const TerrainSettings& settings,
                               const PictureImage& picture);

// The legend's size, and what it draws: the ramp over the shown terrain's
// range, left to right, a few heights under it (metres for a georeferenced
// model, levels otherwise); nothing unless colouring by height.
constexpr int kLegendWidth = 160;
constexpr int kLegendHeight = 34;
void PaintLegend(const Shell& shell, platform::Painter& painter);
// The legend's text for the height at fraction (0 lowest, 1 highest) of
// picture's range: "1 250 m" for a georeferenced model, else the level
// ("0,5").
std::string LegendHeight(const PictureImage& picture, double fraction);
