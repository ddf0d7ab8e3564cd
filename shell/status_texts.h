// What the status bar says when the window is idle, in the user's language
// (the French of the examples below): the terrain shown, and the file last
// written, with numbers as terrain/shown_numbers.h writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terrain/shown_numbers.h"
#include "terrain/terrain_document.h"

// "Grille 256 × 192 · 49 665 points · 98 304 triangles · 100 × 75 × 12,5 mm":
// the grid's divisions, the mesh's points and triangles, and the size of the
// solid the STL and 3MF files hold (MeasureSolid with the document's base),
// which is left out when there is none, then for a georeferenced model
// " ; échelle 1:250 000" (MapScale at the settings' print size). Empty when
// no terrain is loaded.
// A document of a model too large to be read whole (wholeModel) starts with
// the model's size and says that its reduced version is shown: "Modèle
// 40 000 × 30 000 (vu réduit) · Grille …".
std::string TerrainSummary(const TerrainDocument& document);

// "Maillage écrit : 1 234 567 points · 2 469 000 triangles": the mesh built
// for a file in place of the one shown.
std::string BuiltMeshText(const TerrainMesh& mesh);

// "Écrit : « hills.stl » (421 Mo)": the last name of path only, made
// printable by Quoted, and its size when known (none for a device or a pipe).
std::string WrittenText(const std::string& path, std::optional<std::uintmax_t> bytes);
