#include "shell/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/message_box.h"
#include "platform/panel_layout.h"
#include "platform/translation.h"
#include "shell/light_mesh_maker.h"
#include "shell/picture_rereading.h"
#include "shell/rebuild_job.h"
#include "shell/shell_work.h"
#include "shell/status_line.h"
#include "shell/terrain_colouring.h"
#include "shell/terrain_lifecycle.h"
#include "shell/true_scale.h"
#include "terrain/message_pattern.h"
#include "terrain/setting_table.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"
#include "view/navigation.h"
#include "view/scene.h"

using platform::Window;

namespace {

// The boxes the panel's rows fall in; a row of None is the panel's own.
enum class Group { Relief, Mesh, Print, View, None };

const char* GroupTitle(Group group) {
    switch (group) {
        case Group::Relief: return _("Relief");
        case Group::Mesh: return _("Maillage");
        case Group::Print: return _("Impression");
        case Group::View: return _("Vue");
        case Group::None: break;
    }
    return "";
}

// What the panel shows that is no setting: a button, a check box, a choice of
// labels, a field or a strip the program paints, kept in control, a heading,
// which has none, or a note, a text the program sets. A choice's or a
// field's text is the label beside it. The texts are French, shown
// translated.
struct Fixed {
    enum Kind { Heading, Note, Button, CheckBox, MarkedCheckBox, Choice, Field, Strip } kind;
    const char* text;
    platform::Window* SettingsPanel::*control = nullptr;
    const char* const* labels = nullptr;
};

// One thing the panel shows, in the order the controls are made, in its
// group's box; a box starts where the group changes. A setting's control is
// a check box for a flag, labelled by its row, a drop-down list of its
// labels for a choice, or else a field, digits only for a whole number,
// between its row's label and its unit.
struct PanelRow {
    Group group;
    std::variant<Setting, Fixed> what;
};

// Wide enough for a height such as "-3.4e+38", and a row high.
constexpr int kFieldWidth = 64;
constexpr int kFieldHeight = 22;

constexpr PanelRow kPanelRows[] = {
    {Group::Relief, Setting::MaxHeight},
    {Group::Relief, Setting::Exaggeration},
    {Group::Relief, Setting::Smoothing},
    {Group::Relief, Setting::Invert},
    {Group::Relief, Setting::WaterLevel},
    {Group::Relief, Setting::KeepAspect},
    {Group::Mesh, Fixed{Fixed::Heading, N_("Nombre de divisions")}},
    {Group::Mesh, Setting::DivisionsX},
    {Group::Mesh, Setting::DivisionsZ},
    {Group::Mesh, Setting::FullResolution},
    {Group::Mesh, Fixed{Fixed::Note, "", &SettingsPanel::gridLabel}},
    {Group::Mesh, Setting::MaxError},
    {Group::Mesh, Setting::QuadMode},
    {Group::Mesh, Setting::NodataMode},
    {Group::Mesh, Setting::CutBelow},
    {Group::Print, Setting::PrintSize},
    {Group::Print, Setting::BaseThickness},
    {Group::Print, Fixed{Fixed::Heading, N_("Morceaux")}},
    {Group::Print, Setting::TilesX},
    {Group::Print, Setting::TilesZ},
    {Group::Print, Fixed{Fixed::Field, N_("Bandes"), &SettingsPanel::bandsField}},
    {Group::View, Fixed{Fixed::MarkedCheckBox, N_("Grille"), &SettingsPanel::gridCheckBox}},
    {Group::View,
     Fixed{Fixed::Choice, N_("Couleurs"), &SettingsPanel::colourChoice, kColourLookLabels}},
    {Group::View, Fixed{Fixed::Choice, N_("Palette"), &SettingsPanel::rampChoice, kRampLabels}},
    {Group::View, Fixed{Fixed::Strip, "", &SettingsPanel::legend}},
    {Group::View, Fixed{Fixed::CheckBox, N_("Ombrage doux"), &SettingsPanel::smoothCheckBox}},
    {Group::View, Fixed{Fixed::Button, N_("Rotation"), &SettingsPanel::rotationButton}},
};

// labels (ending with null) in the user's language.
std::vector<const char*> ShownLabels(const char* const* labels) {
    std::vector<const char*> shown;
    for (; labels && *labels; ++labels)
        shown.push_back(_(*labels));
    shown.push_back(nullptr);
    return shown;
}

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

// The whole-number field of a flag or a choice.
std::int32_t TerrainSettings::*FlagOf(const SettingRow& row) {
    return std::get<std::int32_t TerrainSettings::*>(row.field);
}

// The window takes a cut as a level: the true scale's metres are the
// converter's.
std::optional<std::string> WindowRefusal(const SettingRow& row, std::string_view text,
                                         const TerrainSettings& settings) {
    if (row.setting != Setting::CutBelow) return std::nullopt;
    const double level = settings.cutBelow;
    if (std::isnan(level) || LevelAccepted(level)) return std::nullopt;
    return FieldRefusal(row, FilledRefusal(row.fieldRefused, text));
}

// The division fields, which full resolution leaves unread and as typed.
bool SetByFullResolution(Setting setting) {
    return setting == Setting::DivisionsX || setting == Setting::DivisionsZ;
}

Window* CreateSettingControl(Window& panel, Setting setting) {
    // The controls show a fresh start's settings.
    const TerrainSettings fresh;
    const SettingRow& row = SettingRowOf(setting);
    if (row.kind == SettingKind::Flag)
        return platform::CreateCheckBox(panel, {}, row.label, fresh.*FlagOf(row) != 0);
    if (row.kind == SettingKind::Choice) {
        return platform::CreateChoice(panel, {}, row.choiceLabels, fresh.*FlagOf(row));
    }
    const bool whole = row.kind == SettingKind::Count || row.kind == SettingKind::Divisions ||
                       row.kind == SettingKind::Pair;
    return platform::CreateEditField(panel, {0, 0, kFieldWidth, kFieldHeight},
                                     FieldText(row, fresh).c_str(), whole);
}

// Wide enough for a few levels, "0,25;0,5;0,75".
constexpr int kBandsFieldWidth = 96;

Window* CreateFixedControl(Shell& shell, Window& panel, const Fixed& fixed) {
    switch (fixed.kind) {
        case Fixed::Choice: {
            const std::vector<const char*> labels = ShownLabels(fixed.labels);
            return platform::CreateChoice(panel, {}, labels.data(), 0);
        }
        case Fixed::Field:
            return platform::CreateEditField(panel, {0, 0, kBandsFieldWidth, kFieldHeight}, "",
                                             false);
        case Fixed::Strip:
            return platform::CreatePane(
                panel, {0, 0, kLegendWidth, kLegendHeight}, platform::Fill::Panel,
                [&shell](Window&, const platform::Event& event) {
                    if (const auto* paint = std::get_if<platform::Paint>(&event))
                        PaintLegend(shell, paint->painter);
                });
        case Fixed::Heading:
        case Fixed::Note: return platform::CreateLabel(panel, _(fixed.text));
        case Fixed::Button: return platform::CreateButton(panel, {}, _(fixed.text));
        case Fixed::CheckBox: return platform::CreateCheckBox(panel, {}, _(fixed.text), false);
        case Fixed::MarkedCheckBox: return platform::CreateCheckBox(panel, {}, _(fixed.text), true);
    }
    return nullptr;
}

// The text before or after a field (its row's label or unit), or null.
Window* CreateFieldText(Window& panel, const PanelRow& place, const char* SettingRow::*text) {
    const auto* setting = std::get_if<Setting>(&place.what);
    if (!setting) {
        const Fixed& fixed = std::get<Fixed>(place.what);
        const bool labelled = fixed.kind == Fixed::Choice || fixed.kind == Fixed::Field;
        return labelled && text == &SettingRow::label ? platform::CreateLabel(panel, _(fixed.text))
                                                      : nullptr;
    }
    const SettingRow& row = SettingRowOf(*setting);
    return row.kind == SettingKind::Flag || !(row.*text) ? nullptr
                                                         : platform::CreateLabel(panel, row.*text);
}

void CreateControls(Shell& shell, SettingsPanel& controls, Window& panel) {
    std::optional<Group> current;
    Window* into = &panel;
    for (const PanelRow& place : kPanelRows) {
        if (place.group != current) {
            current = place.group;
            Window* box = place.group == Group::None
                              ? nullptr
                              : platform::CreateGroup(panel, GroupTitle(place.group));
            into = box ? box : &panel;
        }
        Window* label = CreateFieldText(panel, place, &SettingRow::label);
        const auto* setting = std::get_if<Setting>(&place.what);
        Window* control = setting ? CreateSettingControl(panel, *setting)
                                  : CreateFixedControl(shell, panel, std::get<Fixed>(place.what));
        Window* unit = CreateFieldText(panel, place, &SettingRow::unit);
        if (Window** slot = ControlSlot(controls, place)) *slot = control;
        platform::AddRow(*into, label, control, unit);
    }
    platform::LayOutPanel(panel);
}

void RepaintView() {
    if (glView) platform::Repaint(*glView);
}

// The check boxes keep the mark the program gives them, never a click's.
void FlipMark(Window& checkBox) { platform::SetChecked(checkBox, !platform::IsChecked(checkBox)); }

// The view's normals did not fit: the terrain shown goes, and why is said.
// The work in flight and the light mesh may read it: stopped first.
void AbandonShownTerrain(Shell& shell) {
    shell.work.Cancel();
    FinishShellWork(shell);
    StopLightMesh();
    AbandonTerrainForMemory(shell.document);
    shell.cropping = {};
    ReleaseTerrainArrays();
    if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
}

void ToggleGrid(Shell& shell, Window& checkBox) {
    FlipMark(checkBox);
    shell.view.shaded = !shell.view.shaded;
    // The view makes its normals when it draws lit; made now, a lack of
    // memory is told as for the terrain itself.
    if (shell.view.shaded && shell.document.terrainLoaded == 1 && !PrepareFaceNormals())
        AbandonShownTerrain(shell);
    ApplyShadingMode(shell.view.shaded);
    RepaintView();
}

void ToggleSmoothShading(Shell& shell, Window& checkBox) {
    FlipMark(checkBox);
    ShowSmoothShading(platform::IsChecked(checkBox));
    // Its normals are made now, as for "Grille", so that a lack of memory is
    // told as for the terrain itself.
    if (shell.view.shaded && shell.document.terrainLoaded == 1 && !PrepareFaceNormals())
        AbandonShownTerrain(shell);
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
    // TRANSLATORS: {} is why a setting was refused.
    const std::string text = Filled(_("{}\nLes paramètres précédents sont conservés."), {reason});
    platform::ShowMessage(text.c_str(), _("Mise à jour"), platform::BoxIcon::Warning);
}

// Built off the window's thread from the picture's map, which stays as it is
// meanwhile, the terrain shown staying until the new one is ready.
void RebuildTerrain(Shell& shell, const TerrainSettings& settings) {
    const PictureImage& picture = shell.document.picture;
    const bool normals = shell.view.shaded;
    StartShellWork(shell, _("Maillage"),
                   [&shell, &picture, settings, normals](WorkProgress& progress) {
                       auto rebuilt = std::make_shared<RebuiltTerrain>(
                           RebuildTerrainOffThread(picture, settings, normals, &progress));
                       return [&shell, rebuilt](bool cancelled) {
                           if (!cancelled && rebuilt->result != WorkResult::Stopped)
                               PutRebuiltInPlace(shell, *rebuilt);
                           shell.work.Discard(rebuilt);
                       };
                   });
}

// Whether a and b build the same terrain: every row's field alike, NaN as NaN.
bool SameTerrain(const TerrainSettings& a, const TerrainSettings& b) {
    for (const SettingRow& row : SettingRows()) {
        const bool same = std::visit(
            [&](auto field) {
                const auto x = a.*field;
                const auto y = b.*field;
                return x == y || (x != x && y != y);
            },
            row.field);
        if (!same) return false;
    }
    return true;
}

// Whether only what colours the terrain or cuts its prints differs.
bool ColouringChanged(const WindowColouring& a, const WindowColouring& b) {
    return a.look != b.look || a.rampChoice != b.rampChoice || a.rampFile != b.rampFile ||
           a.bands != b.bands;
}

void ApplySettings(Shell& shell) {
    TerrainDocument& document = shell.document;
    if (WorkRunning(shell)) return;
    const auto typed = ReadTypedSettings(shell);
    if (!typed) return;
    auto colouring = ReadTypedColouring(shell);
    if (!colouring) return;
    if (document.terrainLoaded != 1) {
        // They wait for the next picture.
        TakeSettings(*typed, document);
        TakeColouring(shell, std::move(*colouring));
        ColourShownTerrain(shell);
        RepaintView();
        ShowGridBuilt(shell);
        TellWhenQuadsDoNotApply(shell);
        return;
    }
    // Refused before anything is built, so that the terrain shown stays.
    TerrainDocument probe;
    probe.settings = document.settings;
    TakeSettings(*typed, probe);
    const std::string refusal = BuildRefusal(probe.settings, document.picture);
    if (!refusal.empty()) {
        Refuse(refusal + ".");
        ShowSettingsInEffect(shell);
        ShowColouringInEffect(shell);
        return;
    }
    // New colours alone leave the terrain as it is; otherwise they follow it
    // once built.
    const bool recolourOnly = ColouringChanged(*colouring, shell.colouring) &&
                              SameTerrain(probe.settings, document.settings) &&
                              !RereadNeeded(shell, probe.settings);
    TakeColouring(shell, std::move(*colouring));
    if (recolourOnly) {
        ColourShownTerrain(shell);
        RepaintView();
        return;
    }
    if (RereadNeeded(shell, probe.settings)) {
        RereadShownPicture(shell, probe.settings);
    } else {
        RebuildTerrain(shell, probe.settings);
    }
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
    } else if (&control == controls.smoothCheckBox) {
        ToggleSmoothShading(shell, control);
    } else if (setting && SettingRowOf(*setting).kind == SettingKind::Flag) {
        // Waits for "Mise à jour", like the fields.
        FlipMark(control);
    }
}

void SettingsPanelHandler(Shell& shell, const platform::Event& event) {
    if (const auto* clicked = std::get_if<platform::Clicked>(&event)) {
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
    const auto handler = [&shell](Window&, const platform::Event& event) {
        SettingsPanelHandler(shell, event);
    };
    Window* pane = platform::CreateScrolledPane(parent, rect, platform::Fill::Panel, handler);
    shell.panel.pane = pane;
    if (!pane) return nullptr;
    CreateControls(shell, shell.panel, *pane);
    if (shell.panel.legend) platform::ShowWindow(*shell.panel.legend, false);
    shell.panel.actions =
        platform::CreatePane(parent, {rect.x, rect.y + rect.height, rect.width, kActionsHeight},
                             platform::Fill::Panel, handler);
    if (shell.panel.actions) {
        shell.panel.updateButton = platform::CreateButton(
            *shell.panel.actions, ActionButtonRect(rect.width), _("Mise à jour"));
    }
    return pane;
}

platform::Rect ActionButtonRect(int width) {
    return {(width - kActionButtonWidth) / 2, (kActionsHeight - kActionButtonHeight) / 2,
            kActionButtonWidth, kActionButtonHeight};
}

std::optional<TerrainSettings> ReadTypedSettings(Shell& shell) {
    const SettingsPanel& controls = shell.panel;
    TerrainSettings typed = shell.document.settings;
    // The check boxes first, as full resolution leaves the divisions unread;
    // "Rectangles" is read too, though TakeSettings leaves it to its click.
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        const Window* control = controls.Control(setting);
        if (row.kind == SettingKind::Flag)
            typed.*FlagOf(row) = control && platform::IsChecked(*control) ? 1 : 0;
        else if (row.kind == SettingKind::Choice && control)
            typed.*FlagOf(row) = platform::ChoiceIndex(*control);
    });
    // The error tells how large the grid may be; refused in the panel's order.
    TerrainSettings scratch = typed;
    const bool simplified =
        !ReadFieldValue(SettingRowOf(Setting::MaxError),
                        ReadField(controls.Control(Setting::MaxError)), scratch) &&
        scratch.maxError > 0.0;
    std::optional<std::string> refusal;
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        if (refusal || row.kind == SettingKind::Flag || row.kind == SettingKind::Choice) return;
        if (typed.fullResolution != 0 && SetByFullResolution(setting)) return;
        const std::string text = ReadField(controls.Control(setting));
        refusal = ReadFieldValue(row, text, typed, simplified);
        if (!refusal) refusal = WindowRefusal(row, text, typed);
    });
    if (refusal) {
        Refuse(*refusal);
        ShowSettingsInEffect(shell);
        return std::nullopt;
    }
    if (typed.fullResolution == 0) {
        shell.panel.typedDivisionsX = typed.divisionsX;
        shell.panel.typedDivisionsZ = typed.divisionsZ;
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
    TerrainSettings settings = shell.document.settings;
    // Full resolution's grid is the note's; the fields keep the divisions
    // last applied from them.
    if (settings.fullResolution != 0) {
        settings.divisionsX = shell.panel.typedDivisionsX;
        settings.divisionsZ = shell.panel.typedDivisionsZ;
    }
    ForEachSetting([&](Setting setting, const SettingRow& row) {
        Window* control = shell.panel.Control(setting);
        if (!control) return;
        if (row.kind == SettingKind::Flag)
            platform::SetChecked(*control, settings.*FlagOf(row) != 0);
        else if (row.kind == SettingKind::Choice)
            platform::SetChoiceIndex(*control, settings.*FlagOf(row));
        else
            platform::SetFieldText(*control, FieldText(row, settings).c_str());
    });
}

void ShowGridBuilt(Shell& shell) {
    Window* note = shell.panel.gridLabel;
    if (!note) return;
    const TerrainDocument& document = shell.document;
    std::string text;
    if (document.settings.fullResolution != 0 && document.mesh.points.data() != nullptr)
        text = std::to_string(document.settings.divisionsX) + " × " +
               std::to_string(document.settings.divisionsZ);
    platform::SetLabelText(*note, text.c_str());
}

void TellWhenQuadsDoNotApply(Shell& shell) {
    const TerrainDocument& document = shell.document;
    const bool ignored = document.terrainLoaded == 1 && document.settings.quadMode != 0 &&
                         IsSimplified(document.mesh);
    if (ignored && !shell.panel.quadsIgnoredTold) {
        platform::ShowMessage(
            _("Les rectangles ne s'appliquent pas à un terrain simplifié : il est montré et écrit "
              "en triangles."),
            _("Rectangles"), platform::BoxIcon::Information);
    }
    shell.panel.quadsIgnoredTold = ignored;
}

void ShowTrueScale(Shell& shell, double height) {
    if (!TakeTrueScale(shell.document.settings, height)) return;
    if (Window* field = shell.panel.Control(Setting::MaxHeight))
        platform::SetFieldText(
            *field, FieldText(SettingRowOf(Setting::MaxHeight), shell.document.settings).c_str());
    if (Window* checkBox = shell.panel.Control(Setting::KeepAspect))
        platform::SetChecked(*checkBox, true);
}

void PutRebuiltInPlace(Shell& shell, RebuiltTerrain& rebuilt) {
    TerrainDocument& document = shell.document;
    // It reads the map of the picture about to move.
    StopLightMesh();
    // "Rectangles" applies at a click, also while the terrain was built.
    rebuilt.settings.quadMode = document.settings.quadMode;
    if (rebuilt.result == WorkResult::Done) {
        TerrainDocument next;
        next.settings = rebuilt.settings;
        next.picture = std::move(document.picture);
        next.wholeModel = std::move(document.wholeModel);
        next.mesh = std::move(rebuilt.mesh);
        next.terrainLoaded = 1;
        ReplaceDocument(shell, std::move(next), std::move(shell.cropping));
        if (shell.view.shaded)
            TakeFaceNormals(std::move(rebuilt.normals), shell.document.mesh.build);
    } else {
        TerrainDocument empty;
        empty.settings = rebuilt.settings;
        ReplaceDocument(shell, std::move(empty));
        ShowTerrainAbandoned(rebuilt.reason);
        if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
    }
    ShowGridBuilt(shell);
    TellWhenQuadsDoNotApply(shell);
    ShowTerrainSummary(shell);
    ColourShownTerrain(shell);
    RepaintView();
}
