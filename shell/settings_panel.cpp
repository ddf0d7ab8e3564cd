#include "shell/settings_panel.h"

#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/number_parsing.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"
#include "view/scene.h"

platform::WindowHandle heightEdit = nullptr;
platform::WindowHandle divisionsXEdit = nullptr;
platform::WindowHandle divisionsZEdit = nullptr;
platform::WindowHandle updateButton = nullptr;
platform::WindowHandle quadsCheckBox = nullptr;
platform::WindowHandle rotationButton = nullptr;
platform::WindowHandle gridCheckBox = nullptr;

namespace {

using platform::WindowHandle;

enum : int {
    kHeightEditId = 0,
    kDivisionsXEditId = 1,
    kDivisionsZEditId = 2,
    kUpdateButtonId = 3,
    kQuadsCheckBoxId = 4,
    kRotationButtonId = 5,
    kGridCheckBoxId = 6,
};

void CreateControls(WindowHandle panel) {
    using namespace platform;
    constexpr std::uint32_t shown = WS_CHILD | WS_VISIBLE;
    heightEdit = CreateWindow("EDIT", "10", shown | ES_RIGHT, 50, 27, 85, 15, panel, kHeightEditId);
    divisionsXEdit = CreateWindow("EDIT", "10", shown | ES_NUMBER | ES_RIGHT, 70, 67, 65, 15, panel,
                                  kDivisionsXEditId);
    divisionsZEdit = CreateWindow("EDIT", "10", shown | ES_NUMBER | ES_RIGHT, 70, 87, 65, 15, panel,
                                  kDivisionsZEditId);
    updateButton = CreateWindow("button", "Mise à jour", shown | BS_PUSHBUTTON, 55, 110, 85, 24,
                                panel, kUpdateButtonId);
    quadsCheckBox = CreateWindow("button", "Rectangles", shown | BS_CHECKBOX, 55, 140, 85, 24, panel,
                                 kQuadsCheckBoxId);
    rotationButton = CreateWindow("button", "Rotation", shown | BS_PUSHBUTTON, 55, 170, 85, 24,
                                  panel, kRotationButtonId);
    gridCheckBox = CreateWindow("button", "Grille", shown | BS_CHECKBOX, 55, 200, 85, 24, panel,
                                kGridCheckBoxId);
    SetCheck(gridCheckBox, 1);
}

void PaintLabels(WindowHandle panel) {
    using namespace platform;
    DeviceContext dc = BeginPaint(panel);
    SetTextColor(dc, Rgb(0, 0, 0));
    SetBackgroundTransparent(dc);
    TextOut(dc, 50, 5, "Hauteur Max", 11);
    TextOut(dc, 25, 47, "Nombre de divisions", 19);
    TextOut(dc, 45, 67, "X:", 2);
    TextOut(dc, 45, 87, "Z:", 2);
    EndPaint(panel, dc);
}

// The check boxes keep the mark the program gives them, never a click's.
void FlipMark(WindowHandle checkBox) {
    platform::SetCheck(checkBox, platform::GetCheck(checkBox) == 0 ? 1 : 0);
}

void ToggleGrid(WindowHandle checkBox) {
    FlipMark(checkBox);
    if (document.shadedMode == 0) {
        document.shadedMode = 1;
        if (document.terrainLoaded == 1 && !ComputeFaceNormals()) {
            AbandonTerrainForMemory();
            platform::InvalidateRect(previewPanel, 1);
        }
    } else if (document.shadedMode == 1) {
        if (document.terrainLoaded == 1) FreeFaceNormals();
        document.shadedMode = 0;
    }
    ApplyShadingMode();
    platform::InvalidateRect(glView, 0);
}

void TurnView() {
    document.rotationDegrees = document.rotationDegrees + 15.0f;
    if (document.rotationDegrees >= 360.0f) document.rotationDegrees = 0.0f;
    platform::InvalidateRect(glView, 0);
}

void ToggleQuads(WindowHandle checkBox) {
    FlipMark(checkBox);
    if (document.quadMode == 0) {
        document.quadMode = 1;
    } else if (document.quadMode == 1) {
        document.quadMode = 0;
    }
    platform::InvalidateRect(glView, 0);
}

// At most 9 characters, as a field of the panel shows them.
std::string FieldText(WindowHandle field) {
    char text[10] = {};
    platform::GetWindowText(field, text, 10);
    text[9] = 0;
    return text;
}

void Refuse(const std::string& reason) {
    const std::string text = reason + "\nLes paramètres précédents sont conservés.";
    platform::MessageBox(nullptr, text.c_str(), "Mise à jour",
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void ApplySettings() {
    const double height = LocaleFreeAtof(FieldText(heightEdit).c_str());
    const int divisionsX = LocaleFreeAtoi(FieldText(divisionsXEdit).c_str());
    const int divisionsZ = LocaleFreeAtoi(FieldText(divisionsZEdit).c_str());
    if (!HeightAccepted(height)) {
        Refuse("La hauteur maximale doit être un nombre fini, entre -3.4e38 et 3.4e38.");
        return;
    }
    if (!DivisionsAccepted(divisionsX) || !DivisionsAccepted(divisionsZ)) {
        Refuse("Le nombre de divisions doit être un entier de 0 à " +
               std::to_string(kMaxDivisions) + ".");
        return;
    }
    document.maxHeight = height;
    document.divisionsX = divisionsX;
    document.divisionsZ = divisionsZ;
    if (document.terrainLoaded == 1) {
        document.terrainLoaded = 0;
        ShowBusyText();
        FreeTerrainMesh();
        if (BuildTerrain()) {
            document.terrainLoaded = 1;
        } else {
            platform::InvalidateRect(previewPanel, 1);
        }
    } else {
        ShowBusyText();
    }
    platform::InvalidateRect(glView, 0);
}

void RunButton(platform::WParam wParam, platform::LParam lParam) {
    WindowHandle control = reinterpret_cast<WindowHandle>(lParam);
    if (wParam == kGridCheckBoxId) {
        ToggleGrid(control);
    } else if (wParam == kRotationButtonId) {
        TurnView();
    } else if (wParam == kQuadsCheckBoxId) {
        ToggleQuads(control);
    } else if (wParam == kUpdateButtonId) {
        ApplySettings();
    }
}

}  // namespace

platform::Result SettingsPanelProc(platform::WindowHandle window, unsigned message,
                                   platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::WM_CREATE:
            CreateControls(window);
            return 0;
        case platform::WM_PAINT:
            PaintLabels(window);
            return 0;
        case platform::WM_COMMAND:
            if (commandInProgress) return 0;
            commandInProgress = 1;
            RunButton(wParam, lParam);
            commandInProgress = 0;
            return 0;
        default:
            return platform::DefWindowProc(window, message, wParam, lParam);
    }
}
