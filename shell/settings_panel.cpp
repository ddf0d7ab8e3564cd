#include "shell/settings_panel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "shell/field_values.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"
#include "view/navigation.h"
#include "view/scene.h"

using platform::Window;

Window* heightEdit = nullptr;
Window* divisionsXEdit = nullptr;
Window* divisionsZEdit = nullptr;
Window* fullResolutionCheckBox = nullptr;
Window* errorEdit = nullptr;
Window* updateButton = nullptr;
Window* quadsCheckBox = nullptr;
Window* rotationButton = nullptr;
Window* gridCheckBox = nullptr;
Window* proportionsCheckBox = nullptr;
Window* baseEdit = nullptr;
Window* textureCheckBox = nullptr;

namespace {

// Whether the window has said that quads do not apply: said when it comes
// about, not again while it lasts.
bool quadsIgnoredTold = false;

void CreateControls(Window& panel) {
    using namespace platform;
    heightEdit = CreateEditField(panel, {50, 27, 85, 15}, "10", false);
    divisionsXEdit = CreateEditField(panel, {70, 67, 65, 15}, "10", true);
    divisionsZEdit = CreateEditField(panel, {70, 87, 65, 15}, "10", true);
    // What makes the grid, with the divisions; the rows below move down to
    // make room.
    fullResolutionCheckBox = CreateCheckBox(panel, {55, 105, 130, 24}, "Pleine résolution", false);
    errorEdit = CreateEditField(panel, {110, 133, 40, 15}, "0", false);
    constexpr int kBelow = 46;
    updateButton = CreateButton(panel, {55, 110 + kBelow, 85, 24}, "Mise à jour");
    quadsCheckBox = CreateCheckBox(panel, {55, 140 + kBelow, 85, 24}, "Rectangles", false);
    rotationButton = CreateButton(panel, {55, 170 + kBelow, 85, 24}, "Rotation");
    gridCheckBox = CreateCheckBox(panel, {55, 200 + kBelow, 85, 24}, "Grille", true);
    // The base and the proportions share a row.
    baseEdit = CreateEditField(panel, {50, 232 + kBelow, 40, 15}, "2", false);
    proportionsCheckBox = CreateCheckBox(panel, {95, 228 + kBelow, 95, 24}, "Proportions", false);
    textureCheckBox = CreateCheckBox(panel, {55, 258 + kBelow, 85, 24}, "Texture", false);
}

void PaintLabels(platform::Painter& painter) {
    constexpr platform::Colour black{0, 0, 0};
    platform::DrawText(painter, 50, 5, "Hauteur Max", black);
    platform::DrawText(painter, 25, 47, "Nombre de divisions", black);
    platform::DrawText(painter, 45, 67, "X:", black);
    platform::DrawText(painter, 45, 87, "Z:", black);
    platform::DrawText(painter, 8, 133, "Erreur max (%)", black);
    platform::DrawText(painter, 8, 278, "Socle", black);
}

void RepaintView() {
    if (glView) platform::Repaint(*glView);
}

// The check boxes keep the mark the program gives them, never a click's.
void FlipMark(Window& checkBox) { platform::SetChecked(checkBox, !platform::IsChecked(checkBox)); }

void ToggleGrid(Window& checkBox) {
    FlipMark(checkBox);
    if (document.shadedMode == 0) {
        document.shadedMode = 1;
        if (document.terrainLoaded == 1 && ComputeFaceNormals(document.mesh) != WorkResult::Done) {
            AbandonTerrainForMemory();
            if (previewPanel) platform::Repaint(*previewPanel);
        }
    } else if (document.shadedMode == 1) {
        if (document.terrainLoaded == 1) FreeFaceNormals(document.mesh);
        document.shadedMode = 0;
    }
    ApplyShadingMode(document.shadedMode == 1);
    RepaintView();
}

void TurnView() {
    document.rotationDegrees = NormalisedDegrees(document.rotationDegrees + 15.0);
    RepaintView();
}

void ToggleQuads(Window& checkBox) {
    FlipMark(checkBox);
    document.settings.quadMode = document.settings.quadMode == 0 ? 1 : 0;
    RepaintView();
    TellWhenQuadsDoNotApply();
}

std::string ReadField(const Window* field) {
    return field ? platform::FieldText(*field) : std::string();
}

void Refuse(const std::string& reason) {
    const std::string text = reason + "\nLes paramètres précédents sont conservés.";
    platform::ShowMessage(text.c_str(), "Mise à jour", platform::BoxIcon::Warning);
}

void RebuildTerrain() {
    platform::BusyCursor busy;
    if (document.terrainLoaded == 1) {
        document.terrainLoaded = 0;
        ShowBusyText();
        FreeTerrainMesh(document.mesh);
        if (BuildTerrain()) {
            document.terrainLoaded = 1;
        } else if (previewPanel) {
            platform::Repaint(*previewPanel);
        }
    } else {
        ShowBusyText();
    }
    RepaintView();
}

void ApplySettings() {
    const auto typed = ReadTypedSettings();
    if (!typed) return;
    if (document.terrainLoaded == 1) {
        // Refused before the terrain shown is freed, so that it stays.
        TerrainDocument probe;
        probe.settings = document.settings;
        TakeSettings(*typed, probe);
        const std::string refusal = BuildRefusal(probe.settings, document.picture);
        if (!refusal.empty()) {
            Refuse(refusal + ".");
            ShowSettingsInEffect();
            return;
        }
    }
    TakeSettings(*typed, document);
    RebuildTerrain();
    if (document.settings.fullResolution != 0) ShowDivisionsInEffect();
    TellWhenQuadsDoNotApply();
}

void RunButton(Window& control) {
    if (&control == gridCheckBox) {
        ToggleGrid(control);
    } else if (&control == rotationButton) {
        TurnView();
    } else if (&control == quadsCheckBox) {
        ToggleQuads(control);
    } else if (&control == updateButton) {
        ApplySettings();
    } else if (&control == textureCheckBox) {
        FlipMark(control);
        ShowPictureOnTerrain(platform::IsChecked(control));
    } else if (&control == proportionsCheckBox || &control == fullResolutionCheckBox) {
        // Waits for "Mise à jour", like the fields.
        FlipMark(control);
    }
}

void SettingsPanelHandler(Window&, const platform::Event& event) {
    if (const auto* paint = std::get_if<platform::Paint>(&event)) {
        PaintLabels(paint->painter);
    } else if (const auto* clicked = std::get_if<platform::Clicked>(&event)) {
        if (commandInProgress) return;
        commandInProgress = 1;
        RunButton(clicked->control);
        commandInProgress = 0;
    } else if (std::holds_alternative<platform::Entered>(event)) {
        // Return in a field is "Mise à jour".
        if (commandInProgress) return;
        commandInProgress = 1;
        ApplySettings();
        commandInProgress = 0;
    }
}

}  // namespace

Window* CreateSettingsPanel(Window& parent, platform::Rect rect) {
    quadsIgnoredTold = false;
    Window* panel = platform::CreatePane(parent, rect, platform::Fill::Panel, SettingsPanelHandler);
    if (panel) CreateControls(*panel);
    return panel;
}

std::optional<TypedSettings> ReadTypedSettings() {
    TypedSettings typed;
    typed.fullResolution = fullResolutionCheckBox && platform::IsChecked(*fullResolutionCheckBox);
    // The error tells how large the grid may be; refused in the panel's order.
    const std::optional<std::string> errorRefusal =
        ReadErrorField(ReadField(errorEdit), typed.maxError);
    const bool simplified = !errorRefusal && typed.maxError > 0.0;
    std::optional<std::string> refusal = ReadHeightField(ReadField(heightEdit), typed.maxHeight);
    typed.divisionsX = document.settings.divisionsX;
    typed.divisionsZ = document.settings.divisionsZ;
    if (!refusal && !typed.fullResolution)
        refusal = ReadDivisionsField(ReadField(divisionsXEdit), "Nombre de divisions X",
                                     typed.divisionsX, simplified);
    if (!refusal && !typed.fullResolution)
        refusal = ReadDivisionsField(ReadField(divisionsZEdit), "Nombre de divisions Z",
                                     typed.divisionsZ, simplified);
    if (!refusal) refusal = errorRefusal;
    if (!refusal) refusal = ReadBaseField(ReadField(baseEdit), typed.base);
    if (refusal) {
        Refuse(*refusal);
        ShowSettingsInEffect();
        return std::nullopt;
    }
    typed.keepAspect = proportionsCheckBox && platform::IsChecked(*proportionsCheckBox);
    return typed;
}

void TakeSettings(const TypedSettings& typed, TerrainDocument& into) {
    into.settings.maxHeight = typed.maxHeight;
    into.settings.divisionsX = typed.divisionsX;
    into.settings.divisionsZ = typed.divisionsZ;
    into.settings.baseThickness = typed.base;
    into.settings.keepAspect = typed.keepAspect ? 1 : 0;
    into.settings.fullResolution = typed.fullResolution ? 1 : 0;
    into.settings.maxError = typed.maxError;
}

void ShowSettingsInEffect() {
    if (heightEdit)
        platform::SetFieldText(*heightEdit, HeightText(document.settings.maxHeight).c_str());
    ShowDivisionsInEffect();
    if (fullResolutionCheckBox)
        platform::SetChecked(*fullResolutionCheckBox, document.settings.fullResolution != 0);
    if (errorEdit)
        platform::SetFieldText(*errorEdit, ErrorText(document.settings.maxError).c_str());
    if (baseEdit)
        platform::SetFieldText(*baseEdit, HeightText(document.settings.baseThickness).c_str());
    if (proportionsCheckBox)
        platform::SetChecked(*proportionsCheckBox, document.settings.keepAspect != 0);
}

void ShowDivisionsInEffect() {
    if (divisionsXEdit)
        platform::SetFieldText(*divisionsXEdit,
                               std::to_string(document.settings.divisionsX).c_str());
    if (divisionsZEdit)
        platform::SetFieldText(*divisionsZEdit,
                               std::to_string(document.settings.divisionsZ).c_str());
}

void TellWhenQuadsDoNotApply() {
    const bool ignored = document.terrainLoaded == 1 && document.settings.quadMode != 0 &&
                         IsSimplified(document.mesh);
    if (ignored && !quadsIgnoredTold) {
        platform::ShowMessage(
            "Les rectangles ne s'appliquent pas à un terrain simplifié : il est montré et écrit "
            "en triangles.",
            "Rectangles", platform::BoxIcon::Information);
    }
    quadsIgnoredTold = ignored;
}

void ShowTrueScale(double height) {
    // Short enough to be read whole in the field.
    char text[32] = "0";
    for (int digits = 7; digits > 0; --digits) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text - 1, height, std::chars_format::general, digits);
        *(error == std::errc() ? end : text) = '\0';
        if (std::strlen(text) <= 9) break;
    }
    double shown = 0.0;
    std::from_chars(text, text + std::strlen(text), shown);
    if (!HeightAccepted(shown)) return;
    document.settings.maxHeight = shown;
    document.settings.keepAspect = 1;
    if (heightEdit) platform::SetFieldText(*heightEdit, HeightText(shown).c_str());
    if (proportionsCheckBox) platform::SetChecked(*proportionsCheckBox, true);
}
