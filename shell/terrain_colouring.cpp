/*
 * Reads the colour controls into a WindowColouring, covers the view's terrain to match, and gives
 * exports and the legend the same ramp and range of heights. What is typed is gathered in a copy,
 * which becomes the shell's in TakeColouring; the view changes only when ColourShownTerrain is
 * called. Colours that take time are made by shell work that remembers the mesh's build number,
 * and its finishing step hands them to the view only if that build is still shown.
 */
#include "shell/terrain_colouring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cli/ramp_file.h"
#include "conversion/export_colours.h"
#include "picture/drape_picture.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/panel_layout.h"
#include "platform/translation.h"
#include "shell/band_levels.h"
#include "shell/shell_work.h"
#include "terrain/colour_image.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/shown_numbers.h"
#include "terrain/terrain_build.h"
#include "view/gl_view.h"

// A place in this list is cast to ColourLook and back, so a label moved without its enumerator
// would select another look.
const char* const kColourLookLabels[] = {
    N_("Vert"), N_("Image"), N_("Hauteur"), N_("Ombrage"), N_("Hauteur et ombrage"), nullptr};
// The ramps' names are the converter's values, the same in every language.
const char* const kRampLabels[] = {"land", "grey", "viridis", N_("fichier…"), nullptr};

namespace {

// The place of "fichier…" among the ramps.
constexpr std::int32_t kRampFileChoice = 3;

void Refuse(const std::string& reason) {
    // TRANSLATORS: {} is why a setting was refused.
    const std::string text = Filled(_("{}\nLes paramètres précédents sont conservés."), {reason});
    platform::ShowMessage(text.c_str(), _("Mise à jour"), platform::BoxIcon::Warning);
}

// The colour file of "fichier…": the one in effect when it stays chosen,
// else one asked for; false when none was chosen.
bool ChooseRampFile(const Shell& shell, std::string& path) {
    // Keeping the file chosen asks nothing again, but its path still goes through LoadRamp at each
    // reading of the controls.
    if (shell.colouring.rampChoice == kRampFileChoice && !shell.colouring.rampFile.empty()) {
        path = shell.colouring.rampFile;
        return true;
    }
    const platform::FileFilter kFilters[] = {
        {_("Fichiers de couleurs (*.txt,*.cpt,*.clr)"), "*.txt;*.cpt;*.clr"},
        {_("Tous les fichiers (*.*)"), "*.*"},
    };
    // Going to a built-in ramp leaves rampFile as it was, so the dialog is given the last colour
    // file even then.
    platform::FileDialogState dialog{shell.colouring.rampFile, 0};
    if (!platform::RunFileDialog(platform::FileDialogKind::Open, kFilters, 2, dialog)) return false;
    path = dialog.path;
    return true;
}

// The colour images made off the window's thread are let go there too.
struct MadeColours {
    ColourImage image;
    // Stopped until the computation has answered, so that an image never made does not pass for a
    // finished one.
    WorkResult result = WorkResult::Stopped;
};

// The legend shows while the terrain shown is coloured by height; the panel
// closes up over it otherwise.
void ShowLegend(Shell& shell) {
    platform::Window* legend = shell.panel.legend;
    if (!legend) return;
    const bool shown = ColoursByHeight(shell.colouring.look) && shell.document.terrainLoaded == 1;
    // The panel is laid out again only when the legend appears or goes, which is why legendShown
    // must follow each change of its visibility.
    if (shown != shell.panel.legendShown) {
        shell.panel.legendShown = shown;
        platform::ShowWindow(*legend, shown);
        if (shell.panel.pane) platform::LayOutPanel(*shell.panel.pane);
    }
    // A legend that stays visible may still have a new ramp or a new range to draw.
    if (shown) platform::Repaint(*legend);
}

}  // namespace

ColourMode ModeOfLook(ColourLook look) {
    // Without a default, a compiler that checks switches over enumerations can point out a look
    // added later; until it has a case it gives Picture.
    switch (look) {
        case ColourLook::Height: return ColourMode::Height;
        case ColourLook::Shade: return ColourMode::Shade;
        case ColourLook::HeightShade: return ColourMode::HeightShade;
        case ColourLook::Green:
        case ColourLook::Picture: break;
    }
    return ColourMode::Picture;
}

bool ColoursByHeight(ColourLook look) {
    return look == ColourLook::Height || look == ColourLook::HeightShade;
}

// Starts from the colouring in effect, so a control that does not exist keeps its present value.
// The shell's colouring is left untouched, and so each failing path can put the controls back with
// ShowColouringInEffect.
std::optional<WindowColouring> ReadTypedColouring(Shell& shell) {
    const SettingsPanel& panel = shell.panel;
    WindowColouring typed = shell.colouring;
    if (panel.colourChoice)
        typed.look = static_cast<ColourLook>(platform::ChoiceIndex(*panel.colourChoice));
    if (panel.rampChoice) typed.rampChoice = platform::ChoiceIndex(*panel.rampChoice);
    if (panel.bandsField) {
        // A value returned here is the reason for refusal. The bands come before the ramp, so
        // wrong bands are refused before any file dialog opens.
        if (const auto refusal =
                ReadBandLevels(platform::FieldText(*panel.bandsField), typed.bands)) {
            Refuse(*refusal);
            ShowColouringInEffect(shell);
            return std::nullopt;
        }
    }
    // The ramp is read even when no look uses it yet, so that its fault shows now.
    std::string given = kRampLabels[0];
    // LoadRamp takes a built-in name or a file's path in the same argument: choice 1 gives "grey",
    // choice 3 the path chosen. An index outside the list, such as -1 for no selection, leaves the
    // first name, "land".
    if (typed.rampChoice == kRampFileChoice) {
        if (!ChooseRampFile(shell, given)) {
            ShowColouringInEffect(shell);
            return std::nullopt;
        }
        typed.rampFile = given;
    } else if (typed.rampChoice >= 0 && typed.rampChoice < kRampFileChoice) {
        given = kRampLabels[typed.rampChoice];
    }
    std::string message;
    if (LoadRamp(given, typed.ramp, message) != RampLoading::Loaded) {
        Refuse(message + ".");
        ShowColouringInEffect(shell);
        return std::nullopt;
    }
    return typed;
}

void TakeColouring(Shell& shell, WindowColouring colouring) {
    shell.colouring = std::move(colouring);
    ShowColouringInEffect(shell);
}

void ShowColouringInEffect(Shell& shell) {
    SettingsPanel& panel = shell.panel;
    const WindowColouring& colouring = shell.colouring;
    if (panel.colourChoice)
        platform::SetChoiceIndex(*panel.colourChoice, static_cast<int>(colouring.look));
    if (panel.rampChoice) platform::SetChoiceIndex(*panel.rampChoice, colouring.rampChoice);
    if (panel.bandsField)
        platform::SetFieldText(*panel.bandsField, BandLevelsText(colouring.bands).c_str());
    ShowLegend(shell);
}

namespace {

// The drape read again against the picture of now (a crop since takes its
// share), off the window's thread, covers the view's terrain in the picture's
// place once read.
void ShowDrape(Shell& shell) {
    ShowTerrainLook(TerrainLook::Colours);
    const TerrainDocument& document = shell.document;
    // Build and path are copied on the window's thread: the finishing step compares the build with
    // the one then shown, and the work does not read drapePath while the window may change it.
    const std::uint64_t build = document.mesh.build;
    const std::string path = shell.drapePath;
    // The outer function does the reading and returns the finishing step, which alone touches the
    // view. The document is captured by reference, so its picture must stay in place and unchanged
    // while the work reads it.
    StartShellWork(shell, _("Lecture de l'image à draper"),
                   [&shell, &document, path, build](WorkProgress& progress) {
                       auto drape = std::make_shared<PictureImage>();
                       std::string message;
                       const bool read = ReadDrape(path.c_str(), document.picture, *drape, message,
                                                   &progress) == DrapeOutcome::Done;
                       return [&shell, drape, read, build](bool cancelled) {
                           if (!cancelled && read && shell.document.terrainLoaded == 1 &&
                               shell.document.mesh.build == build) {
                               TakeTerrainColours(std::move(drape->pixels), drape->pixelWidth,
                                                  drape->pixelHeight, build);
                           }
                           // Reached on success, failure and cancelling alike, so the image's
                           // memory is let go through the shell's work in each case.
                           shell.work.Discard(drape);
                       };
                   });
}

}  // namespace

void ColourShownTerrain(Shell& shell) {
    const WindowColouring& colouring = shell.colouring;
    ShowLegend(shell);
    // Only a drape over a loaded terrain needs work. With no drape path, or no terrain yet, the
    // Picture look falls through to the branch below and is set at once.
    if (colouring.look == ColourLook::Picture && !shell.drapePath.empty() &&
        shell.document.terrainLoaded == 1) {
        ShowDrape(shell);
        return;
    }
    if (colouring.look == ColourLook::Green || colouring.look == ColourLook::Picture) {
        ShowTerrainLook(colouring.look == ColourLook::Picture ? TerrainLook::Picture
                                                              : TerrainLook::Green);
        return;
    }
    ShowTerrainLook(TerrainLook::Colours);
    const TerrainDocument& document = shell.document;
    if (document.terrainLoaded != 1) return;
    const std::uint64_t build = document.mesh.build;
    const ColourMode mode = ModeOfLook(colouring.look);
    // The work owns this copy, so another ramp may be taken into the shell while it runs.
    const ColourRamp ramp = colouring.ramp;
    StartShellWork(
        shell, _("Couleurs"), [&shell, &document, mode, ramp, build](WorkProgress& progress) {
            auto made = std::make_shared<MadeColours>();
            const PictureImage& picture = document.picture;
            made->result = ComputeColourImage(picture.brightness, mode, ramp,
                                              HeightsOfPicture(picture), made->image, &progress);
            return [&shell, made, build](bool cancelled) {
                // An image computed for a mesh since replaced is dropped here: it would belong to
                // another terrain.
                if (!cancelled && made->result == WorkResult::Done &&
                    shell.document.terrainLoaded == 1 && shell.document.mesh.build == build) {
                    TakeTerrainColours(std::move(made->image.pixels), made->image.width,
                                       made->image.height, build);
                }
                shell.work.Discard(made);
            };
        });
}

bool CarriesColours(ExportFormat format) {
    return format == ExportFormat::Ply || format == ExportFormat::Gltf ||
           format == ExportFormat::Wavefront || format == ExportFormat::ThreeMf;
}

WorkResult ExportColours(const TerrainDocument& document, const WindowColouring& colouring,
                         ExportFormat format, HeapArray<std::uint8_t>& points, ColourImage& image,
                         WorkProgress* progress) {
    // Emptied first, so that the early return below hands back no colours from an earlier export.
    points.Reset();
    image = ColourImage{};
    const TerrainSettings& settings = document.settings;
    if (!CarriesColours(format) || settings.tilesX > 1 || settings.tilesZ > 1) {
        return WorkResult::Done;
    }
    // A look that colours no point is not sorted out here: ModeOfLook turns it into Picture, which
    // is passed on as the mode.
    const PictureImage& picture = document.picture;
    return ComputeExportColours(document.mesh, picture.brightness, settings.divisionsX,
                                settings.divisionsZ, format, ModeOfLook(colouring.look),
                                colouring.ramp, HeightsOfPicture(picture), points, image, progress);
}

std::vector<float> BandHeights(const WindowColouring& colouring, const TerrainSettings& settings,
                               const PictureImage& picture) {
    const double maxHeight = SettingsRecipe(settings, picture).maxHeight;
    std::vector<float> heights;
    // Levels are fractions of the terrain's greatest height: 0.25 under a maxHeight of 40 becomes
    // 10. The narrowing to float can make two close levels equal, which BandsExportRefusal looks
    // for.
    for (const double level : colouring.bands)
        heights.push_back(static_cast<float>(level * maxHeight));
    return heights;
}

std::string BandsExportRefusal(const WindowColouring& colouring, const TerrainSettings& settings,
                               const PictureImage& picture, ExportFormat format) {
    // The first obstacle found is the one told: the format, then the tiles, then the heights.
    if (colouring.bands.empty()) return {};
    if (format != ExportFormat::Stl && format != ExportFormat::ThreeMf) {
        // TRANSLATORS: {} is a format's name, as the converter's --format takes it.
        return Filled(_("Les bandes ne vont qu'avec STL et 3MF : le format {} n'écrit pas de "
                        "bandes."),
                      {FormatInfo(format).name});
    }
    if (settings.tilesX > 1 || settings.tilesZ > 1)
        return _("Les bandes et les morceaux s'excluent : l'un ou l'autre découpe le solide.");
    const std::vector<float> heights = BandHeights(colouring, settings, picture);
    // Compared as floats after scaling, since levels that differ as doubles may not differ there:
    // 0.5 and 0.5000000001 under a maxHeight of 40 both become 20. Comparing neighbours is enough
    // to prove the whole list rising, and the negated test also refuses a NaN.
    for (std::size_t i = 1; i < heights.size(); ++i)
        if (!(heights[i - 1] < heights[i]))
            return _("Bandes refusées : deux niveaux tombent sur la même hauteur du terrain.");
    return {};
}

std::string LegendHeight(const PictureImage& picture, double fraction) {
    // The fraction runs linearly between the picture's own extremes, rounded to whole metres: from
    // -20 to 101, 0.5 gives 40.5 and so 41.
    if (picture.georeferenced) {
        const double metres =
            std::round(picture.lowest + fraction * (picture.highest - picture.lowest));
        // The count is unsigned, so the size goes in without its sign and the minus is put in
        // front. A height of -0.4 rounds to negative zero, which is not below 0.0, and shows no
        // minus.
        const std::string count = ShownCount(static_cast<std::uintmax_t>(std::fabs(metres)));
        return (metres < 0.0 ? "-" : "") + count + kBeforeUnit + "m";
    }
    char buffer[32];
    // Two decimals at most: 0.333 becomes 0.33, and 0.5 stays "0.5" because to_chars writes the
    // shortest form. It adds no final null, hence the string made from the end pointer.
    const double level = std::round(fraction * 100.0) / 100.0;
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, level);
    return ShownDecimal(std::string(buffer, written.ptr));
}

void PaintLegend(const Shell& shell, platform::Painter& painter) {
    const WindowColouring& colouring = shell.colouring;
    const TerrainDocument& document = shell.document;
    if (!ColoursByHeight(colouring.look) || document.terrainLoaded != 1) return;
    const PictureImage& picture = document.picture;
    const MapHeights heights = HeightsOfPicture(picture);
    // The ramp is resolved once over the whole range, then sampled for each step of the strip.
    const ResolvedRamp ramp = ResolveRamp(colouring.ramp, heights.lowest, heights.highest);
    constexpr int kSteps = 90;
    std::vector<std::uint8_t> strip(kSteps * 4);
    for (int i = 0; i < kSteps; ++i) {
        // Each step takes the colour at its middle, so the first is at 0.5/90 and the last at
        // 89.5/90, equally far from both ends.
        const double fraction = (i + 0.5) / kSteps;
        const RampColour colour =
            RampColourAt(ramp, heights.lowest + fraction * (heights.highest - heights.lowest));
        strip[4 * i] = colour.red;
        strip[4 * i + 1] = colour.green;
        strip[4 * i + 2] = colour.blue;
        strip[4 * i + 3] = 255;
    }
    // The strip is one row of 90 opaque RGBA pixels, drawn into a box 160 wide and 12 high.
    platform::DrawPicture(painter, {0, 0, kLegendWidth, 12}, strip.data(), kSteps, 1);
    platform::DrawOutline(painter, {0, 0, kLegendWidth, 12}, {0, 0, 0});
    // The lowest at the left, the middle and the highest at the right; texts
    // are a few characters, placed by a guess of their width.
    const platform::Colour ink{0, 0, 0};
    // Counts UTF-8 characters, not bytes, by passing over continuation bytes (10xxxxxx): "é" is
    // two bytes but counts once. At 8 units a character, "0,5" is taken as 24 wide, so as the
    // middle text it starts at (160 - 24) / 2 = 68.
    const auto width = [](const std::string& text) {
        int characters = 0;
        for (const unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++characters;
        return 8 * characters;
    };
    const std::string low = LegendHeight(picture, 0.0);
    const std::string middle = LegendHeight(picture, 0.5);
    const std::string high = LegendHeight(picture, 1.0);
    platform::DrawText(painter, 0, 15, low.c_str(), ink);
    platform::DrawText(painter, (kLegendWidth - width(middle)) / 2, 15, middle.c_str(), ink);
    // A text guessed wider than the legend, from 21 characters on, would start left of the edge;
    // it is held at 0 so that its beginning shows.
    platform::DrawText(painter, std::max(0, kLegendWidth - width(high)), 15, high.c_str(), ink);
}
