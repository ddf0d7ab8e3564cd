#include "shell/settings_panel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "shell/busy_text.h"
#include "shell/field_values.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"
#include "view/navigation.h"
#include "view/scene.h"

using platform::Window;

namespace {

void CreateControls(SettingsPanel& controls, Window& panel) {
    using namespace platform;
    controls.heightEdit = CreateEditField(panel, {50, 27, 85, 15}, "10", false);
    controls.divisionsXEdit = CreateEditField(panel, {70, 67, 65, 15}, "10", true);
    controls.divisionsZEdit = CreateEditField(panel, {70, 87, 65, 15}, "10", true);
    // What makes the grid, with the divisions; the rows below move down to
    // make room.
    controls.fullResolutionCheckBox =
        CreateCheckBox(panel, {55, 105, 130, 24}, "Pleine résolution", false);
    controls.errorEdit = CreateEditField(panel, {110, 133, 40, 15}, "0", false);
    constexpr int kBelow = 46;
    controls.updateButton = CreateButton(panel, {55, 110 + kBelow, 85, 24}, "Mise à jour");
    controls.quadsCheckBox = CreateCheckBox(panel, {55, 140 + kBelow, 85, 24}, "Rectangles", false);
    controls.rotationButton = CreateButton(panel, {55, 170 + kBelow, 85, 24}, "Rotation");
    controls.gridCheckBox = CreateCheckBox(panel, {55, 200 + kBelow, 85, 24}, "Grille", true);
    // The base and the proportions share a row.
    controls.baseEdit = CreateEditField(panel, {50, 232 + kBelow, 40, 15}, "2", false);
    controls.proportionsCheckBox =
        CreateCheckBox(panel, {95, 228 + kBelow, 95, 24}, "Proportions", false);
    controls.textureCheckBox = CreateCheckBox(panel, {55, 258 + kBelow, 85, 24}, "Texture", false);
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

void ToggleGrid(Shell& shell, Window& checkBox) {
    FlipMark(checkBox);
    shell.view.shaded = !shell.view.shaded;
    // The view makes its normals when it draws lit; made now, a lack of
    // memory is told as for the terrain itself.
    if (shell.view.shaded && shell.document.terrainLoaded == 1 && !PrepareFaceNormals()) {
        AbandonTerrainForMemory(shell.document);
        ReleaseTerrainArrays();
        if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
    }
    ApplyShadingMode(shell.view.shaded);
    RepaintView();
}

void TurnView(Shell& shell) {
    shell.view.rotationDegrees = NormalisedDegrees(shell.view.rotationDegrees + 15.0);
    RepaintView();
}

void ToggleQuads(Shell& shell, Window& checkBox) {
    FlipMark(checkBox);
    shell.document.settings.quadMode = shell.document.settings.quadMode == 0 ? 1 : 0;
    RepaintView();
    TellWhenQuadsDoNotApply(shell);
}

std::string ReadField(const Window* field) {
    return field ? platform::FieldText(*field) : std::string();
}

void Refuse(const std::string& reason) {
    const std::string text = reason + "\nLes paramètres précédents sont conservés.";
    platform::ShowMessage(text.c_str(), "Mise à jour", platform::BoxIcon::Warning);
}

void RebuildTerrain(Shell& shell) {
    TerrainDocument& document = shell.document;
    platform::BusyCursor busy;
    if (document.terrainLoaded == 1) {
        document.terrainLoaded = 0;
        ShowBusyText();
        FreeTerrainMesh(document.mesh);
        if (BuildTerrain(document)) {
            document.terrainLoaded = 1;
        } else if (shell.previewPanel) {
            platform::Repaint(*shell.previewPanel);
        }
    } else {
        ShowBusyText();
    }
    RepaintView();
}

void ApplySettings(Shell& shell) {
    TerrainDocument& document = shell.document;
    const auto typed = ReadTypedSettings(shell);
    if (!typed) return;
    if (document.terrainLoaded == 1) {
        // Refused before the terrain shown is freed, so that it stays.
        TerrainDocument probe;
        probe.settings = document.settings;
        TakeSettings(*typed, probe);
        const std::string refusal = BuildRefusal(probe.settings, document.picture);
        if (!refusal.empty()) {
            Refuse(refusal + ".");
            ShowSettingsInEffect(shell);
            return;
        }
    }
    TakeSettings(*typed, document);
    RebuildTerrain(shell);
    if (document.settings.fullResolution != 0) ShowDivisionsInEffect(shell);
    TellWhenQuadsDoNotApply(shell);
}

void RunButton(Shell& shell, Window& control) {
    const SettingsPanel& controls = shell.panel;
    if (&control == controls.gridCheckBox) {
        ToggleGrid(shell, control);
    } else if (&control == controls.rotationButton) {
        TurnView(shell);
    } else if (&control == controls.quadsCheckBox) {
        ToggleQuads(shell, control);
    } else if (&control == controls.updateButton) {
        ApplySettings(shell);
    } else if (&control == controls.textureCheckBox) {
        FlipMark(control);
        ShowPictureOnTerrain(platform::IsChecked(control));
    } else if (&control == controls.proportionsCheckBox ||
               &control == controls.fullResolutionCheckBox) {
        // Waits for "Mise à jour", like the fields.
        FlipMark(control);
    }
}

void SettingsPanelHandler(Shell& shell, const platform::Event& event) {
    if (const auto* paint = std::get_if<platform::Paint>(&event)) {
        PaintLabels(paint->painter);
    } else if (const auto* clicked = std::get_if<platform::Clicked>(&event)) {
        const CommandGuard command(shell);
        if (command.Held()) RunButton(shell, clicked->control);
    } else if (std::holds_alternative<platform::Entered>(event)) {
        // Return in a field is "Mise à jour".
        const CommandGuard command(shell);
        if (command.Held()) ApplySettings(shell);
    }
}

}  // namespace

Window* CreateSettingsPanel(Shell& shell, Window& parent, platform::Rect rect) {
    shell.panel = SettingsPanel{};
    Window* pane = platform::CreatePane(
        parent, rect, platform::Fill::Panel,
        [&shell](Window&, const platform::Event& event) { SettingsPanelHandler(shell, event); });
    shell.panel.pane = pane;
    if (pane) CreateControls(shell.panel, *pane);
    return pane;
}

std::optional<TerrainSettings> ReadTypedSettings(Shell& shell) {
    const SettingsPanel& controls = shell.panel;
    TerrainSettings typed = shell.document.settings;
    typed.fullResolution =
        controls.fullResolutionCheckBox && platform::IsChecked(*controls.fullResolutionCheckBox)
            ? 1
            : 0;
    // The error tells how large the grid may be; refused in the panel's order.
    const std::optional<std::string> errorRefusal =
        ReadErrorField(ReadField(controls.errorEdit), typed.maxError);
    const bool simplified = !errorRefusal && typed.maxError > 0.0;
    std::optional<std::string> refusal =
        ReadHeightField(ReadField(controls.heightEdit), typed.maxHeight);
    if (!refusal && typed.fullResolution == 0)
        refusal = ReadDivisionsField(ReadField(controls.divisionsXEdit), "Nombre de divisions X",
                                     typed.divisionsX, simplified);
    if (!refusal && typed.fullResolution == 0)
        refusal = ReadDivisionsField(ReadField(controls.divisionsZEdit), "Nombre de divisions Z",
                                     typed.divisionsZ, simplified);
    if (!refusal) refusal = errorRefusal;
    if (!refusal) refusal = ReadBaseField(ReadField(controls.baseEdit), typed.baseThickness);
    if (refusal) {
        Refuse(*refusal);
        ShowSettingsInEffect(shell);
        return std::nullopt;
    }
    typed.keepAspect =
        controls.proportionsCheckBox && platform::IsChecked(*controls.proportionsCheckBox) ? 1 : 0;
    return typed;
}

void TakeSettings(const TerrainSettings& typed, TerrainDocument& into) {
    // "Rectangles" applies at a click, not with the fields.
    const std::int32_t quadMode = into.settings.quadMode;
    into.settings = typed;
    into.settings.quadMode = quadMode;
}

void ShowSettingsInEffect(Shell& shell) {
    const SettingsPanel& controls = shell.panel;
    const TerrainSettings& settings = shell.document.settings;
    if (controls.heightEdit)
        platform::SetFieldText(*controls.heightEdit, HeightText(settings.maxHeight).c_str());
    ShowDivisionsInEffect(shell);
    if (controls.fullResolutionCheckBox)
        platform::SetChecked(*controls.fullResolutionCheckBox, settings.fullResolution != 0);
    if (controls.errorEdit)
        platform::SetFieldText(*controls.errorEdit, ErrorText(settings.maxError).c_str());
    if (controls.baseEdit)
        platform::SetFieldText(*controls.baseEdit, HeightText(settings.baseThickness).c_str());
    if (controls.proportionsCheckBox)
        platform::SetChecked(*controls.proportionsCheckBox, settings.keepAspect != 0);
}

void ShowDivisionsInEffect(Shell& shell) {
    const SettingsPanel& controls = shell.panel;
    const TerrainSettings& settings = shell.document.settings;
    if (controls.divisionsXEdit)
        platform::SetFieldText(*controls.divisionsXEdit,
                               std::to_string(settings.divisionsX).c_str());
    if (controls.divisionsZEdit)
        platform::SetFieldText(*controls.divisionsZEdit,
                               std::to_string(settings.divisionsZ).c_str());
}

void TellWhenQuadsDoNotApply(Shell& shell) {
    const TerrainDocument& document = shell.document;
    const bool ignored = document.terrainLoaded == 1 && document.settings.quadMode != 0 &&
                         IsSimplified(document.mesh);
    if (ignored && !shell.panel.quadsIgnoredTold) {
        platform::ShowMessage(
            "Les rectangles ne s'appliquent pas à un terrain simplifié : il est montré et écrit "
            "en triangles.",
            "Rectangles", platform::BoxIcon::Information);
    }
    shell.panel.quadsIgnoredTold = ignored;
}

void ShowTrueScale(Shell& shell, double height) {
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
    shell.document.settings.maxHeight = shown;
    shell.document.settings.keepAspect = 1;
    if (shell.panel.heightEdit)
        platform::SetFieldText(*shell.panel.heightEdit, HeightText(shown).c_str());
    if (shell.panel.proportionsCheckBox)
        platform::SetChecked(*shell.panel.proportionsCheckBox, true);
}
