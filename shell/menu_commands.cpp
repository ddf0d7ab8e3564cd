#include "shell/menu_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/output_name.h"
#include "export/write_failure.h"
#include "picture/document_export.h"
#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "platform/recent_files.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/file_choosers.h"
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "shell/picture_opening.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/terrain_proportions.h"
#include "view/gl_view.h"

int commandInProgress = 0;

namespace {

void ShowInformation(const char* text, const char* caption) {
    platform::ShowMessage(text, caption, platform::BoxIcon::Information);
}

void RepaintIfThere(platform::Window* window) {
    if (window) platform::Repaint(*window);
}

void NewDocument() {
    if (document.terrainLoaded == 1) {
        EmptyDocument();
    } else {
        document.terrainLoaded = 0;
    }
    TellWhenQuadsDoNotApply();
    RepaintIfThere(glView);
    RepaintIfThere(previewPanel);
}

// The picture at path, shown in the preview at once, and its terrain. A
// picture that cannot be loaded leaves the document as it was; one whose
// terrain cannot be allocated leaves it empty. Failures are shown.
void OpenPictureFile(const std::string& path, const TypedSettings& typed) {
    platform::BusyCursor busy;
    ShowBusyText();
    PictureImage loaded;
    if (!LoadPicture(loaded, path.c_str())) {
        platform::ForgetRecentFile(path);
        RepaintIfThere(previewPanel);
        return;
    }
    // Refused before the terrain shown is freed, as a picture that cannot be read.
    TerrainDocument probe;
    probe.settings = document.settings;
    TakeSettings(typed, probe);
    const std::string refusal = BuildRefusal(probe.settings, loaded);
    if (!refusal.empty()) {
        ReleasePicture(loaded);
        const std::string text = refusal + ".\nL'image n'a pas été ouverte.";
        platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
        ShowSettingsInEffect();
        RepaintIfThere(previewPanel);
        return;
    }
    EmptyDocument();
    TakeSettings(typed, document);
    document.picture = std::move(loaded);
    const PictureImage& picture = document.picture;
    if (picture.georeferenced) {
        ShowTrueScale(TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                      picture.groundHeight, 1.0));
    }
    DrawPreviewNow();
    if (BuildTerrain()) {
        document.terrainLoaded = 1;
        platform::AddRecentFile(path);
    } else {
        RepaintIfThere(previewPanel);
    }
    TellWhenQuadsDoNotApply();
}

void PaintViewAtOnce() {
    if (glView) {
        platform::Repaint(*glView);
        platform::PaintPending(*glView);
    }
}

// Values typed and not applied are applied with the picture; one refused
// opens nothing, and is refused before a file is chosen for nothing.
void OpenImage() {
    const auto typed = ReadTypedSettings();
    if (typed && ChooseImageFile()) OpenPictureFile(imageDialog.path, *typed);
    PaintViewAtOnce();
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
        "Le fichier « " + completed + " » existe déjà.\nVoulez-vous le remplacer ?";
    return platform::AskYesNo(question.c_str(), "Confirmer l'enregistrement");
}

// The solids need cells on both axes; said before the dialog opens.
bool SolidPossible(ExportFormat format) {
    if (!FormatInfo(format).solid ||
        (document.settings.divisionsX > 0 && document.settings.divisionsZ > 0)) {
        return true;
    }
    ShowInformation(
        "Pas de solide sans cases : il faut au moins une division en X et en Z pour l'impression.",
        "Info");
    return false;
}

void ExportTerrain(ExportFormat format) {
    const char* extension = FormatInfo(format).extension;
    if (document.terrainLoaded != 1) {
        ShowInformation("Il n'y a rien à exporter", "Info");
    } else if (SolidPossible(format) && ChooseExportFile(format)) {
        // The writer completes the name, and the next Save dialog starts from it.
        std::string& path = exportDialog.path;
        const std::string refusal = OutputNameRefusal(path, imageDialog.path);
        ProtectFromExport(imageDialog.path);
        ClearWriteFailure();
        if (!refusal.empty()) {
            platform::ShowMessage((refusal + ".").c_str(), "Erreur", platform::BoxIcon::Error);
        } else if (ReplacementConfirmed(path, extension) &&
                   !WriteDocumentTerrain(document, format, path)) {
            const std::string reason = WriteFailureReason();
            const std::string text = "Impossible d'écrire le fichier « " + path + " »" +
                                     (reason.empty() ? "" : " :\n" + reason) + ".";
            platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
        }
    }
    RepaintIfThere(glView);
}

}  // namespace

void ShowBusyText() { ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255}); }

void RunMenuCommand(int id) {
    if (commandInProgress) return;
    commandInProgress = 1;
    switch (id) {
        case ID_FILE_NEW: NewDocument(); break;
        case ID_FILE_OPEN_IMAGE: OpenImage(); break;
        case ID_FILE_EXPORT_ANIM8OR: ExportTerrain(ExportFormat::Anim8or); break;
        case ID_FILE_EXPORT_VIDEOSCAPE: ExportTerrain(ExportFormat::Videoscape); break;
        case ID_FILE_EXPORT_WAVEFRONT: ExportTerrain(ExportFormat::Wavefront); break;
        case ID_FILE_EXPORT_STL: ExportTerrain(ExportFormat::Stl); break;
        case ID_FILE_EXPORT_3MF: ExportTerrain(ExportFormat::ThreeMf); break;
        case ID_FILE_EXPORT_GLTF: ExportTerrain(ExportFormat::Gltf); break;
        case ID_FILE_EXPORT_PLY: ExportTerrain(ExportFormat::Ply); break;
        case ID_FILE_QUIT: platform::Quit(0); break;
        case ID_HELP_HELP: platform::ShowLongText(HelpText(), "Aide de Kelvarion"); break;
        case ID_HELP_LICENCE: ShowInformation(licenceText, "Licence"); break;
        case ID_HELP_ABOUT: ShowInformation(AboutText().c_str(), "A propos"); break;
        default: break;
    }
    commandInProgress = 0;
}

void OpenFileNamed(const std::string& path) {
    if (commandInProgress || path.empty()) return;
    commandInProgress = 1;
    // The next Open dialog starts from it, as if it had been chosen there.
    if (const auto typed = ReadTypedSettings()) {
        imageDialog.path = path;
        OpenPictureFile(path, *typed);
    }
    PaintViewAtOnce();
    commandInProgress = 0;
}
