// The settings panel: a field or a check box for each setting it shows, with
// its label, unit, texts and refusals from the table of settings
// (terrain/setting_table.h) and its group from the panel's own table, and the
// buttons; the toolkit lays them out.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window_system.h"
#include "shell/rebuild_job.h"
#include "shell/shell.h"
#include "terrain/terrain_document.h"

// The strip below the settings that holds "Mise à jour", always in sight
// however many settings scroll above it: as high as this, the button centred.
constexpr int kActionsHeight = 44;
constexpr int kActionButtonWidth = 120;
constexpr int kActionButtonHeight = 34;
// Where "Mise à jour" goes in a strip of width.
platform::Rect ActionButtonRect(int width);

// Makes the panel at rect of parent, its controls in their groups laid out
// by the toolkit, into shell.panel, and the strip of "Mise à jour" below
// rect. Null when the panel could not be made.
platform::Window* CreateSettingsPanel(Shell& shell, platform::Window& parent, platform::Rect rect);

// Shows a georeferenced model's real relief as the height and its ground's
// proportions as chosen, and makes them the document's, as "Mise à jour"
// would; the height is written so that the field reads back the same.
void ShowTrueScale(Shell& shell, double height);

// What the fields, the check boxes and the choices applied by "Mise à jour"
// hold; with "Pleine résolution" the division fields are not read, and the
// divisions stay the document's, as does what the panel does not apply. A
// field refused is named in a box, the controls then show the settings in
// effect again, and nothing is returned.
std::optional<TerrainSettings> ReadTypedSettings(Shell& shell);
// Makes them into's (the document's, or a copy to judge them on), but for
// the quad mode, which applies at a click; builds nothing.
void TakeSettings(const TerrainSettings& typed, TerrainDocument& into);
// The fields, the check boxes and the choices show the document's settings;
// with full resolution the division fields show the divisions last applied
// from them.
void ShowSettingsInEffect(Shell& shell);
// Beside the division fields, the grid that full resolution built
// ("2048 × 1536"); nothing without full resolution or a terrain.
void ShowGridBuilt(Shell& shell);
// Says, once each time it comes about, that "Rectangles" leaves a simplified
// terrain in triangles; to be called after anything that may change the
// terrain or the quad mode.
void TellWhenQuadsDoNotApply(Shell& shell);

// The rebuilt terrain in place of the one shown, over the document's picture
// and its crop, in one step; or, when it could not be made, the picture
// closed and why said.
void PutRebuiltInPlace(Shell& shell, RebuiltTerrain& rebuilt);
