#include "shell/settings_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/message_box.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/number_parsing.h"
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
Window* updateButton = nullptr;
Window* quadsCheckBox = nullptr;
Window* rotationButton = nullptr;
Window* gridCheckBox = nullptr;
Window* proportionsCheckBox = nullptr;
Window* baseEdit = nullptr;
Window* textureCheckBox = nullptr;

namespace {

void CreateControls(Window& panel) {
    using namespace platform;
    heightEdit = CreateEditField(panel, {50, 27, 85, 15}, "10", false);
    divisionsXEdit = CreateEditField(panel, {70, 67, 65, 15}, "10", true);
    divisionsZEdit = CreateEditField(panel, {70, 87, 65, 15}, "10", true);
    updateButton = CreateButton(panel, {55, 110, 85, 24}, "Mise à jour");
    quadsCheckBox = CreateCheckBox(panel, {55, 140, 85, 24}, "Rectangles", false);
    rotationButton = CreateButton(panel, {55, 170, 85, 24}, "Rotation");
    gridCheckBox = CreateCheckBox(panel, {55, 200, 85, 24}, "Grille", true);
    // The base and the proportions share the last row the default window shows.
    baseEdit = CreateEditField(panel, {50, 232, 40, 15}, "2", false);
    proportionsCheckBox = CreateCheckBox(panel, {95, 228, 95, 24}, "Proportions", false);
    // Below the last row of the default window.
    textureCheckBox = CreateCheckBox(panel, {55, 258, 85, 24}, "Texture", false);
}

void PaintLabels(platform::Painter& painter) {
    constexpr platform::Colour black{0, 0, 0};
    platform::DrawText(painter, 50, 5, "Hauteur Max", black);
    platform::DrawText(painter, 25, 47, "Nombre de divisions", black);
    platform::DrawText(painter, 45, 67, "X:", black);
    platform::DrawText(painter, 45, 87, "Z:", black);
    platform::DrawText(painter, 8, 232, "Socle", black);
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
        if (document.terrainLoaded == 1 && !ComputeFaceNormals(document.mesh)) {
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
    document.quadMode = document.quadMode == 0 ? 1 : 0;
    RepaintView();
}

std::string ReadField(const Window* field) {
    return field ? FieldPrefix(platform::FieldText(*field)) : std::string();
}

void Refuse(const std::string& reason) {
    const std::string text = reason + "\nLes paramètres précédents sont conservés.";
    platform::ShowMessage(text.c_str(), "Mise à jour", platform::BoxIcon::Warning);
}

void ApplySettings() {
    const double height = LocaleFreeAtof(ReadField(heightEdit).c_str());
    const int divisionsX = LocaleFreeAtoi(ReadField(divisionsXEdit).c_str());
    const int divisionsZ = LocaleFreeAtoi(ReadField(divisionsZEdit).c_str());
    const double base = LocaleFreeAtof(ReadField(baseEdit).c_str());
    if (!HeightAccepted(height)) {
        Refuse("La hauteur maximale doit être un nombre fini, entre -3.4e38 et 3.4e38.");
        return;
    }
    if (!DivisionsAccepted(divisionsX) || !DivisionsAccepted(divisionsZ)) {
        Refuse("Le nombre de divisions doit être un entier de 0 à " +
               std::to_string(kMaxDivisions) + ".");
        return;
    }
    if (!BaseAccepted(base)) {
        Refuse("Le socle doit être un nombre de 0 à " + std::to_string(static_cast<int>(kMaxBase)) +
               ".");
        return;
    }
    document.maxHeight = height;
    document.baseThickness = base;
    document.divisionsX = divisionsX;
    document.divisionsZ = divisionsZ;
    document.keepAspect = proportionsCheckBox && platform::IsChecked(*proportionsCheckBox) ? 1 : 0;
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
    } else if (&control == proportionsCheckBox) {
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
    }
}

}  // namespace

Window* CreateSettingsPanel(Window& parent, platform::Rect rect) {
    Window* panel = platform::CreatePane(parent, rect, platform::Fill::Panel, SettingsPanelHandler);
    if (panel) CreateControls(*panel);
    return panel;
}

void ShowTrueScale(double height) {
    // The field reads 9 bytes: the most digits that fit them.
    char text[32] = "0";
    for (int digits = 7; digits > 0; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, height);
        if (std::strlen(text) <= 9) break;
    }
    const double shown = LocaleFreeAtof(text);
    if (!HeightAccepted(shown)) return;
    document.maxHeight = shown;
    document.keepAspect = 1;
    if (heightEdit) platform::SetFieldText(*heightEdit, text);
    if (proportionsCheckBox) platform::SetChecked(*proportionsCheckBox, true);
}

std::string FieldPrefix(const std::string& text) {
    constexpr std::size_t kFieldBytes = 9;
    std::size_t count = std::min(text.size(), kFieldBytes);
    while (count > 0 && count < text.size() && (text[count] & 0xC0) == 0x80)
        --count;
    return text.substr(0, count);
}
