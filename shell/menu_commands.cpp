#include "shell/menu_commands.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "conversion/band_export.h"
#include "conversion/document_export.h"
#include "conversion/draped_export.h"
#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/output_name.h"
#include "picture/drape_picture.h"
#include "platform/message_box.h"
#include "platform/recent_files.h"
#include "platform/status_bar.h"
#include "platform/translation.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/file_choosers.h"
#include "shell/help_text.h"
#include "shell/opening_job.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "shell/status_line.h"
#include "shell/status_texts.h"
#include "shell/terrain_colouring.h"
#include "shell/terrain_lifecycle.h"
#include "shell/whole_model_export.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_proportions.h"
#include "view/gl_view.h"

namespace {

void ShowInformation(const char* text, const char* caption) {
    platform::ShowMessage(text, caption, platform::BoxIcon::Information);
}

void RepaintIfThere(platform::Window* window) {
    if (window) platform::Repaint(*window);
}

void NewDocument(Shell& shell) {
    TerrainDocument empty;
    empty.settings = shell.document.settings;
    ReplaceDocument(shell, std::move(empty));
    shell.drapePath.clear();
    ShowGridBuilt(shell);
    TellWhenQuadsDoNotApply(shell);
    ShowTerrainSummary(shell);
    ColourShownTerrain(shell);
    RepaintIfThere(glView);
    RepaintIfThere(shell.previewPanel);
}

void PaintViewAtOnce() {
    if (glView) {
        platform::Repaint(*glView);
        platform::PaintPending(*glView);
    }
}

// The picture opened and its terrain, in place of what was shown, and the
// preview drawn at once; or what kept it from opening said.
void PutOpenedInPlace(Shell& shell, const std::string& path, OpenedPicture& opened) {
    switch (opened.outcome) {
        case OpenedPicture::Stopped: return;
        case OpenedPicture::Unreadable:
            platform::ShowMessage(opened.message.c_str(), nullptr, platform::BoxIcon::None);
            platform::ForgetRecentFile(path);
            RepaintIfThere(shell.previewPanel);
            break;
        case OpenedPicture::Refused: {
            // TRANSLATORS: {} is why the picture was refused.
            const std::string text =
                Filled(_("{}.\nL'image n'a pas été ouverte."), {opened.message});
            platform::ShowMessage(text.c_str(), _("Erreur"), platform::BoxIcon::Error);
            ShowSettingsInEffect(shell);
            RepaintIfThere(shell.previewPanel);
            break;
        }
        case OpenedPicture::Abandoned:
            opened.document.settings.quadMode = shell.document.settings.quadMode;
            ReplaceDocument(shell, std::move(opened.document));
            ShowGridBuilt(shell);
            ShowTerrainAbandoned(opened.message);
            RepaintIfThere(shell.previewPanel);
            break;
        case OpenedPicture::Opened: {
            // "Rectangles" may have changed while the picture was read.
            opened.document.settings.quadMode = shell.document.settings.quadMode;
            ReplaceDocument(shell, std::move(opened.document));
            shell.picturePath = path;
            // A drape lies over the picture it was chosen for.
            shell.drapePath.clear();
            const PictureImage& picture = shell.document.picture;
            if (shell.view.shaded)
                TakeFaceNormals(std::move(opened.normals), shell.document.mesh.build);
            if (picture.georeferenced) {
                ShowTrueScale(shell, TrueScaleHeight(picture.highest - picture.lowest,
                                                     picture.groundWidth, picture.groundHeight,
                                                     shell.document.settings.printSize));
            }
            DrawPreviewNow(shell);
            ShowGridBuilt(shell);
            platform::AddRecentFile(path);
            break;
        }
    }
    ShowTerrainSummary(shell);
    TellWhenQuadsDoNotApply(shell);
    ColourShownTerrain(shell);
    PaintViewAtOnce();
}

// The picture at path and its terrain, read and built off the window's
// thread, then shown in one step. A picture that cannot be loaded leaves the
// document as it was; one whose terrain cannot be allocated leaves it empty.
// Failures are shown.
void OpenPictureFile(Shell& shell, const std::string& path, const TerrainSettings& typed) {
    TerrainDocument probe;
    probe.settings = shell.document.settings;
    TakeSettings(typed, probe);
    OpeningRequest request{path, probe.settings, shell.view.shaded};
    StartShellWork(shell, _("Lecture de l'image"), [&shell, request](WorkProgress& progress) {
        auto opened = std::make_shared<OpenedPicture>(OpenPictureOffThread(request, &progress));
        return [&shell, opened, path = request.path](bool cancelled) {
            if (cancelled) {
                shell.work.Discard(opened);
                return;
            }
            PutOpenedInPlace(shell, path, *opened);
            shell.work.Discard(opened);
        };
    });
}

// Values typed and not applied are applied with the picture; one refused
// opens nothing, and is refused before a file is chosen for nothing.
void OpenImage(Shell& shell) {
    const auto typed = ReadTypedSettings(shell);
    if (typed && ChooseImageFile(shell.imageDialog)) {
        OpenPictureFile(shell, shell.imageDialog.path, *typed);
    } else {
        PaintViewAtOnce();
    }
}

// The picture chosen, read once against the picture open off the window's
// thread, is laid over the terrain in the exports that carry it; its
// refusal is said and the drape left as it was.
void DrapeImage(Shell& shell) {
    if (shell.document.terrainLoaded != 1) {
        ShowInformation(_("Ouvrez d'abord l'image du terrain"), _("Info"));
        return;
    }
    if (!ChooseDrapeFile(shell.drapeDialog)) {
        PaintViewAtOnce();
        return;
    }
    const std::string path = shell.drapeDialog.path;
    const PictureImage& picture = shell.document.picture;
    StartShellWork(
        shell, _("Lecture de l'image à draper"),
        [&shell, &picture, path](WorkProgress& progress) -> WorkCompletion {
            PictureImage drape;
            auto message = std::make_shared<std::string>();
            const DrapeOutcome outcome =
                ReadDrape(path.c_str(), picture, drape, *message, &progress);
            return [&shell, outcome, message, path](bool cancelled) {
                if (cancelled || outcome == DrapeOutcome::Stopped) return;
                if (outcome == DrapeOutcome::Done) {
                    shell.drapePath = path;
                    ColourShownTerrain(shell);
                    if (shell.mainWindow) {
                        // TRANSLATORS: {} is the picture's file name.
                        const std::string text = Filled(
                            _("Image drapée : {} (glTF, PLY, 3MF et Wavefront)"), {Quoted(path)});
                        platform::SetStatusText(*shell.mainWindow, text.c_str());
                    }
                    return;
                }
                // TRANSLATORS: {} is why the picture was refused.
                const std::string text = Filled(_("{}.\nL'image n'a pas été drapée."), {*message});
                platform::ShowMessage(text.c_str(), _("Erreur"), platform::BoxIcon::Error);
            };
        });
}

// The Save dialog asked only about the name as typed; when the writer's
// extension makes it name another file that exists, ask before replacing it.
int ReplacementConfirmed(const std::string& path, const char* extension) {
    std::string completed = path;
    ApplyExportName(completed, extension);
    if (completed == path) return 1;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(completed, error))) return 1;
    const std::string question =
        Filled(_("Le fichier {} existe déjà.\nVoulez-vous le remplacer ?"), {Quoted(completed)});
    return platform::AskYesNo(question.c_str(), _("Confirmer l'enregistrement"));
}

// The solids need cells on both axes; said before the dialog opens.
bool SolidPossible(const TerrainDocument& document, ExportFormat format) {
    if (!FormatInfo(format).solid ||
        (document.settings.divisionsX > 0 && document.settings.divisionsZ > 0)) {
        return true;
    }
    ShowInformation(_("Pas de solide sans cases : il faut au moins une division en X et en Z pour "
                      "l'impression."),
                    _("Info"));
    return false;
}

// The writer's failure said; a stop says nothing. built tells the mesh
// written when it is not the one shown.
void TellWritten(Shell& shell, const WriteResult& written, const std::string& path,
                 const std::string& built = {}) {
    shell.exportDialog.path = path;
    if (written.Failed()) {
        const std::string reason = written.Reason();
        // TRANSLATORS: {0} is the file's name, {1} the system's reason.
        const std::string text =
            reason.empty()
                ? Filled(_("Impossible d'écrire le fichier {}."), {Quoted(path)})
                : Filled(_("Impossible d'écrire le fichier {0} :\n{1}."), {Quoted(path), reason});
        platform::ShowMessage(text.c_str(), _("Erreur"), platform::BoxIcon::Error);
    } else if (written.Ok()) {
        ShowWritten(shell, path, built);
    }
    RepaintIfThere(glView);
}

// The export of a draped terrain off the window's thread, the drape read
// again against the picture of now; what the window then shows.
WorkCompletion WriteDraped(Shell& shell, const TerrainDocument& document,
                           const std::string& drapePath, const TerrainSettings& settings,
                           ExportFormat format, std::string& written, WorkProgress& progress) {
    PictureImage drape;
    std::string message;
    switch (ReadDrape(drapePath.c_str(), document.picture, drape, message, &progress)) {
        case DrapeOutcome::Done: break;
        case DrapeOutcome::Stopped: return [](bool) {};
        case DrapeOutcome::Refused:
        case DrapeOutcome::Unreadable:
            return [message](bool) {
                // TRANSLATORS: {} is why the picture to drape was refused.
                const std::string text = Filled(_("{}.\nLe fichier n'a pas été écrit."), {message});
                platform::ShowMessage(text.c_str(), _("Erreur"), platform::BoxIcon::Error);
            };
    }
    const WriteResult result = WriteDrapedTerrain(document.mesh, document.picture, drape, settings,
                                                  format, written, &progress);
    return [&shell, result, written](bool) { TellWritten(shell, result, written); };
}

// document's terrain in format to path as WriteTerrainOf writes it, with the
// colours and the bands of colouring. Off the window's thread.
WriteResult WriteColouredTerrain(const TerrainDocument& document, const TerrainSettings& settings,
                                 const WindowColouring& colouring, ExportFormat format,
                                 std::string& path, WorkProgress* progress) {
    if (!colouring.bands.empty()) {
        const std::vector<float> levels = BandHeights(colouring, settings, document.picture);
        if (format == ExportFormat::ThreeMf) {
            return WriteHeightBands3mf(
                document.mesh, settings.quadMode != 0, settings.baseThickness, levels,
                SettingsRecipe(settings, document.picture).maxHeight, colouring.ramp,
                HeightsOfPicture(document.picture), path, progress);
        }
        return WriteHeightBands(document.mesh, settings.quadMode != 0, settings.baseThickness,
                                levels, path, progress);
    }
    HeapArray<std::uint8_t> points;
    ColourImage image;
    const WorkResult coloured = ExportColours(document, colouring, format, points, image, progress);
    if (coloured == WorkResult::Stopped) return WriteResult::Stop();
    if (coloured != WorkResult::Done) return WriteResult::Failure(ENOMEM);
    const TerrainColouring carried{image.pixels.empty() ? nullptr : &image,
                                   points.empty() ? nullptr : points.data()};
    const bool coloursCarried = carried.image != nullptr || carried.points != nullptr;
    return WriteTerrainOf(document.mesh, document.picture, settings, format, path, progress,
                          nullptr, coloursCarried ? &carried : nullptr);
}

// The dialogs on the window's thread, then the file written off it, from the
// document the window only reads meanwhile and the settings of now.
void ExportTerrain(Shell& shell, ExportFormat format) {
    const TerrainDocument& document = shell.document;
    const char* extension = FormatInfo(format).extension;
    const std::string bandsRefusal =
        BandsExportRefusal(shell.colouring, document.settings, document.picture, format);
    const std::string wholeRefusal = WholeModelExportRefusal(
        document, document.settings, shell.colouring,
        CarriesDrape(format) && !shell.drapePath.empty(), format, shell.picturePath);
    if (document.terrainLoaded != 1) {
        ShowInformation(_("Il n'y a rien à exporter"), _("Info"));
    } else if (!bandsRefusal.empty()) {
        platform::ShowMessage(bandsRefusal.c_str(), _("Bandes"), platform::BoxIcon::Warning);
    } else if (!wholeRefusal.empty()) {
        platform::ShowMessage((wholeRefusal + ".").c_str(), _("Modèle trop grand"),
                              platform::BoxIcon::Warning);
    } else if (SolidPossible(document, format) &&
               ChooseExportFile(format, shell.exportDialog, shell.imageDialog.path)) {
        // The writer completes the name, and the next Save dialog starts from it.
        const std::string path = shell.exportDialog.path;
        const std::string refusal = OutputNameRefusal(path, shell.imageDialog.path);
        ProtectFromExport(shell.imageDialog.path);
        if (!refusal.empty()) {
            platform::ShowMessage((refusal + ".").c_str(), _("Erreur"), platform::BoxIcon::Error);
        } else if (ReplacementConfirmed(path, extension)) {
            std::string completed = path;
            ApplyExportName(completed, extension);
            const TerrainSettings settings = document.settings;
            const std::string drape = CarriesDrape(format) ? shell.drapePath : std::string();
            const WindowColouring colouring = shell.colouring;
            StartShellWork(
                shell, Filled(_("Écriture de {}"), {Quoted(completed)}),
                [&shell, &document, settings, colouring, format, path,
                 drape](WorkProgress& progress) -> WorkCompletion {
                    std::string written = path;
                    if (document.wholeModel) {
                        TerrainMesh built;
                        const WriteResult result =
                            WriteWholeModel(document, settings, format, written, built, &progress);
                        return [&shell, result, written, text = BuiltMeshText(built)](bool) {
                            TellWritten(shell, result, written, text);
                        };
                    }
                    if (!drape.empty())
                        return WriteDraped(shell, document, drape, settings, format, written,
                                           progress);
                    const WriteResult result = WriteColouredTerrain(document, settings, colouring,
                                                                    format, written, &progress);
                    return [&shell, result, written](bool) { TellWritten(shell, result, written); };
                });
            return;
        }
    }
    RepaintIfThere(glView);
}

}  // namespace

void RunMenuCommand(Shell& shell, int id) {
    const CommandGuard command(shell);
    if (!command.Held()) return;
    // While work runs, what it would conflict with waits (greyed).
    if (WorkRunning(shell) && (id == ID_FILE_NEW || id == ID_FILE_OPEN_IMAGE ||
                               id == ID_FILE_DRAPE || FormatOfCommand(id)))
        return;
    switch (id) {
        case ID_FILE_NEW: NewDocument(shell); break;
        case ID_FILE_OPEN_IMAGE: OpenImage(shell); break;
        case ID_FILE_DRAPE: DrapeImage(shell); break;
        case ID_FILE_QUIT: platform::Quit(0); break;
        case ID_HELP_HELP:
            platform::ShowLongText(HelpText().c_str(), _("Aide de Kelvarion"));
            break;
        case ID_HELP_LICENCE: ShowInformation(LicenceText().c_str(), _("Licence")); break;
        case ID_HELP_ABOUT: ShowInformation(AboutText().c_str(), _("A propos")); break;
        default:
            if (const auto format = FormatOfCommand(id)) ExportTerrain(shell, *format);
            break;
    }
}

void OpenFileNamed(Shell& shell, const std::string& path) {
    // A file dropped or chosen while work runs is refused quietly.
    if (path.empty() || WorkRunning(shell)) return;
    const CommandGuard command(shell);
    if (!command.Held()) return;
    // The next Open dialog starts from it, as if it had been chosen there.
    if (const auto typed = ReadTypedSettings(shell)) {
        shell.imageDialog.path = path;
        OpenPictureFile(shell, path, *typed);
    } else {
        PaintViewAtOnce();
    }
}
