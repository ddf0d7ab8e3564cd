#include "shell/settings_panel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "platform/message_box.h"
#include "shell/busy_text.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/setting_table.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"
#include "view/navigation.h"
#include "view/scene.h"

using platform::Window;

namespace {

// What the panel shows that is no setting: a button or a check box, kept in
// control, or a heading, which has none.
struct Fixed {
    enum Kind { Heading, Button, CheckBox, MarkedCheckBox } kind;
    const char* text;
    platform::Window* SettingsPanel::*control = nullptr;
};

struct Spot {
    int x, y;
};

// One thing the panel shows, in the order the controls are made and the
// labels painted. A setting's control is a check box for a flag, labelled by
// its row, or else a field, digits only for a whole number, with its row's
// label painted at label. A heading is only its text, painted at label.
struct PanelRow {
    std::variant<Setting, Fixed> what;
    platform::Rect rect{};
    std::optional<Spot> label{};
};

// What makes the grid, with the divisions, pushes the rows below it down.
constexpr int kBelow = 46;

constexpr PanelRow kPanelRows[] = {
    {Setting::MaxHeight, {50, 27, 85, 15}, Spot{50, 5}},
    {Fixed{Fixed::Heading, "Nombre de divisions"}, {}, Spot{25, 47}},
    {Setting::DivisionsX, {70, 67, 65, 15}, Spot{45, 67}},
    {Setting::DivisionsZ, {70, 87, 65, 15}, Spot{45, 87}},
    {Setting::FullResolution, {55, 105, 130, 24}},
    {Setting::MaxError, {110, 133, 40, 15}, Spot{8, 133}},
    {Fixed{Fixed::Button, "Mise à jour", &SettingsPanel::updateButton}, {55, 110 + kBelow, 85, 24}},
    {Setting::QuadMode, {55, 140 + kBelow, 85, 24}},
    {Fixed{Fixed::Button, "Rotation", &SettingsPanel::rotationButton}, {55, 170 + kBelow, 85, 24}},
    {Fixed{Fixed::MarkedCheckBox, "Grille", &SettingsPanel::gridCheckBox},
     {55, 200 + kBelow, 85, 24}},
    // The base and the proportions share a row.
    {Setting::BaseThickness, {50, 232 + kBelow, 40, 15}, Spot{8, 232 + kBelow}},
    {Setting::KeepAspect, {95, 228 + kBelow, 95, 24}},
    {Fixed{Fixed::CheckBox, "Texture", &SettingsPanel::textureCheckBox},
     {55, 258 + kBelow, 85, 24}},
    // Beside "Texture", over the end of its row: the panel has no room below.
    {Fixed{Fixed::CheckBox, "Ombrage doux", &SettingsPanel::smoothCheckBox},
     {118, 258 + kBelow, 72, 24}},
};

// Where the panel keeps row's control; null for a heading.
Window** ControlSlot(SettingsPanel& controls, const PanelRow& row) {
    if (const auto* setting = std::get_if<Setting>(&row.what))
        return &controls.settingControls[static_cast<std::size_t>(*setting)];
    const Fixed& fixed = std::get<Fixed>(row.what);
    return fixed.control ? &(controls.*fixed.control) : nullptr;
}

// Calls visit(setting, its row) for each setting the panel shows, in the
// panel's order.
template <typename Visit>
void ForEachSetting(Visit visit) {
    for (const PanelRow& place : kPanelRows)
        if (const auto* setting = std::get_if<Setting>(&place.what))
            visit(*setting, SettingRowOf(*setting));
}

std::int32_t TerrainSettings::*FlagOf(const SettingRow& row) {
    return std::get<std::int32_t TerrainSettings::*>(row.field);
}

// The division fields, which full resolution leaves unread and then shows
// the terrain's.
bool SetByFullResolution(Setting setting) {
    return setting == Setting::DivisionsX || setting == Setting::DivisionsZ;
}

Window* CreateSettingControl(Window& panel, const PanelRow& place, Setting setting) {
    // The controls show a fresh start's settings.
    const TerrainSettings fresh;
    const SettingRow& row = SettingRowOf(setting);
    if (row.kind == SettingKind::Flag)
        return platform::CreateCheckBox(panel, place.rect, row.label, fresh.*FlagOf(row) != 0);
    const bool whole = row.kind == SettingKind::Count || row.kind == SettingKind::Divisions;
    return platform::CreateEditField(panel, place.rect, FieldText(row, fresh).c_str(), whole);
}

Window* CreateFixedControl(Window& panel, const PanelRow& place, const Fixed& fixed) {
    switch (fixed.kind) {
        case Fixed::Button: return platform::CreateButton(panel, place.rect, fixed.text);
        case Fixed::CheckBox: return platform::CreateCheckBox(panel, place.rect, fixed.text, false);
        case Fixed::MarkedCheckBox:
            return platform::CreateCheckBox(panel, place.rect, fixed.text, true);
        case Fixed::Heading: break;
    }
    return nullptr;
}

void CreateControls(SettingsPanel& controls, Window& panel) {
    for (const PanelRow& place : kPanelRows) {
        Window** slot = ControlSlot(controls, place);
        if (!slot) continue;
        const auto* setting = std::get_if<Setting>(&place.what);
        *slot = setting ? CreateSettingControl(panel, place, *setting)
                        : CreateFixedControl(panel, place, std::get<Fixed>(place.what));
    }
}

void PaintLabels(platform::Painter& painter) {
    constexpr platform::Colour black{0, 0, 0};
    for (const PanelRow& place : kPanelRows) {
        if (!place.label) continue;
        const auto* setting = std::get_if<Setting>(&place.what);
        const char* text =
            setting ? SettingRowOf(*setting).label : std::get<Fixed>(place.what).text;
        platform::DrawText(painter, place.label->x, place.label->y, text, black);
    }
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

void ToggleSmoothShading(Shell& shell, Window& checkBox) {
    FlipMark(checkBox);
    ShowSmoothShading(platform::IsChecked(checkBox));
    // Its normals are made now, as for "Grille", so that a lack of memory is
    // told as for the terrain itself.
    if (shell.view.shaded && shell.document.terrainLoaded == 1 && !PrepareFaceNormals()) {
        AbandonTerrainForMemory(shell.document);
        ReleaseTerrainArrays();
        if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
    }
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

// The setting whose control is control, if any.
std::optional<Setting> SettingOfControl(const SettingsPanel& controls, const Window& control) {
    std::optional<Setting> found;
    ForEachSetting([&](Setting setting, const SettingRow&) {
        if (controls.Control(setting) == &control) found = setting;
    });
    return found;
}

void RunButton(Shell& shell, Window& control) {
    const SettingsPanel& controls = shell.panel;
    const std::optional<Setting> setting = SettingOfControl(controls, control);
    if (&control == controls.gridCheckBox) {
        ToggleGrid(shell, control);
    } else if (&control == controls.rotationButton) {
        TurnView(shell);
    } else if (setting == Setting::QuadMode) {
        ToggleQuads(shell, control);
    } else if (&control == controls.updateButton) {
        ApplySettings(shell);
    } else if (&control == controls.textureCheckBox) {
        FlipMark(control);
        ShowPictureOnTerrain(platform::IsChecked(control));
    } else if (&control == controls.smoothCheckBox) {
        ToggleSmoothShading(shell, control);
    } else if (setting && SettingRowOf(*setting).kind == SettingKind::Flag) {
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
    // The check boxes first, as full resolution leaves the divisions unread;
    // "Rectangles" is read too, though TakeSettings leaves it to its click.
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        const Window* checkBox = controls.Control(setting);
        if (row.kind == SettingKind::Flag)
            typed.*FlagOf(row) = checkBox && platform::IsChecked(*checkBox) ? 1 : 0;
    });
    // The error tells how large the grid may be; refused in the panel's order.
    TerrainSettings scratch = typed;
    const bool simplified =
        !ReadFieldValue(SettingRowOf(Setting::MaxError),
                        ReadField(controls.Control(Setting::MaxError)), scratch) &&
        scratch.maxError > 0.0;
    std::optional<std::string> refusal;
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        if (refusal || row.kind == SettingKind::Flag) return;
        if (typed.fullResolution != 0 && SetByFullResolution(setting)) return;
        refusal = ReadFieldValue(row, ReadField(controls.Control(setting)), typed, simplified);
    });
    if (refusal) {
        Refuse(*refusal);
        ShowSettingsInEffect(shell);
        return std::nullopt;
    }
    return typed;
}

void TakeSettings(const TerrainSettings& typed, TerrainDocument& into) {
    // "Rectangles" applies at a click, not with the fields.
    const std::int32_t quadMode = into.settings.quadMode;
    into.settings = typed;
    into.settings.quadMode = quadMode;
}

void ShowSettingsInEffect(Shell& shell) {
    const TerrainSettings& settings = shell.document.settings;
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        Window* control = shell.panel.Control(setting);
        if (!control) return;
        if (row.kind == SettingKind::Flag)
            platform::SetChecked(*control, settings.*FlagOf(row) != 0);
        else
            platform::SetFieldText(*control, FieldText(row, settings).c_str());
    });
}

void ShowDivisionsInEffect(Shell& shell) {
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        Window* control = shell.panel.Control(setting);
        if (control && SetByFullResolution(setting))
            platform::SetFieldText(*control, FieldText(row, shell.document.settings).c_str());
    });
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
    if (Window* field = shell.panel.Control(Setting::MaxHeight))
        platform::SetFieldText(
            *field, FieldText(SettingRowOf(Setting::MaxHeight), shell.document.settings).c_str());
    if (Window* checkBox = shell.panel.Control(Setting::KeepAspect))
        platform::SetChecked(*checkBox, true);
}
