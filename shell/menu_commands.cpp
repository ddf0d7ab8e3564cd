#include "shell/menu_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "conversion/document_export.h"
#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/output_name.h"
#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "platform/recent_files.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/busy_text.h"
#include "shell/file_choosers.h"
#include "shell/help_text.h"
#include "shell/picture_opening.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/printable_text.h"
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
    if (shell.document.terrainLoaded == 1) {
        EmptyDocument(shell.document);
        ReleaseTerrainArrays();
    } else {
        shell.document.terrainLoaded = 0;
    }
    ShowGridBuilt(shell);
    TellWhenQuadsDoNotApply(shell);
    RepaintIfThere(glView);
    RepaintIfThere(shell.previewPanel);
}

// The picture at path, shown in the preview at once, and its terrain. A
// picture that cannot be loaded leaves the document as it was; one whose
// terrain cannot be allocated leaves it empty. Failures are shown.
void OpenPictureFile(Shell& shell, const std::string& path, const TerrainSettings& typed) {
    TerrainDocument& document = shell.document;
    platform::BusyCursor busy;
    ShowBusyText();
    // Refused before the terrain shown is freed, as a picture that cannot be
    // read, and from the picture's header when its size is enough to refuse.
    TerrainDocument probe;
    probe.settings = document.settings;
    TakeSettings(typed, probe);
    std::string refusal;
    const auto sizeRefusal = [&](std::int32_t width, std::int32_t height) {
        PictureImage sized;
        sized.pixelWidth = static_cast<std::int16_t>(width);
        sized.pixelHeight = static_cast<std::int16_t>(height);
        return refusal = BuildRefusal(probe.settings, sized);
    };
    PictureImage loaded;
    if (!LoadPicture(loaded, path.c_str(), nullptr, sizeRefusal) && refusal.empty()) {
        platform::ForgetRecentFile(path);
        RepaintIfThere(shell.previewPanel);
        return;
    }
    if (refusal.empty()) refusal = BuildRefusal(probe.settings, loaded);
    if (!refusal.empty()) {
        ReleasePicture(loaded);
        const std::string text = refusal + ".\nL'image n'a pas été ouverte.";
        platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
        ShowSettingsInEffect(shell);
        RepaintIfThere(shell.previewPanel);
        return;
    }
    EmptyDocument(document);
    TakeSettings(typed, document);
    document.picture = std::move(loaded);
    const PictureImage& picture = document.picture;
    if (picture.georeferenced) {
        ShowTrueScale(shell, TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                             picture.groundHeight, 1.0));
    }
    DrawPreviewNow(shell);
    const bool built = BuildTerrain(document);
    ShowGridBuilt(shell);
    if (built) {
        document.terrainLoaded = 1;
        platform::AddRecentFile(path);
    } else {
        RepaintIfThere(shell.previewPanel);
    }
    TellWhenQuadsDoNotApply(shell);
}

void PaintViewAtOnce() {
    if (glView) {
        platform::Repaint(*glView);
        platform::PaintPending(*glView);
    }
}

// Values typed and not applied are applied with the picture; one refused
// opens nothing, and is refused before a file is chosen for nothing.
void OpenImage(Shell& shell) {
    const auto typed = ReadTypedSettings(shell);
    if (typed && ChooseImageFile(shell.imageDialog))
        OpenPictureFile(shell, shell.imageDialog.path, *typed);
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
        "Le fichier " + Quoted(completed) + " existe déjà.\nVoulez-vous le remplacer ?";
    return platform::AskYesNo(question.c_str(), "Confirmer l'enregistrement");
}

// The solids need cells on both axes; said before the dialog opens.
bool SolidPossible(const TerrainDocument& document, ExportFormat format) {
    if (!FormatInfo(format).solid ||
        (document.settings.divisionsX > 0 && document.settings.divisionsZ > 0)) {
        return true;
    }
    ShowInformation(
        "Pas de solide sans cases : il faut au moins une division en X et en Z pour l'impression.",
        "Info");
    return false;
}

void ExportTerrain(Shell& shell, ExportFormat format) {
    const TerrainDocument& document = shell.document;
    const char* extension = FormatInfo(format).extension;
    if (document.terrainLoaded != 1) {
        ShowInformation("Il n'y a rien à exporter", "Info");
    } else if (SolidPossible(document, format) && ChooseExportFile(format, shell.exportDialog)) {
        // The writer completes the name, and the next Save dialog starts from it.
        std::string& path = shell.exportDialog.path;
        const std::string refusal = OutputNameRefusal(path, shell.imageDialog.path);
        ProtectFromExport(shell.imageDialog.path);
        if (!refusal.empty()) {
            platform::ShowMessage((refusal + ".").c_str(), "Erreur", platform::BoxIcon::Error);
        } else if (ReplacementConfirmed(path, extension)) {
            const WriteResult written = WriteDocumentTerrain(document, format, path);
            if (written.Failed()) {
                const std::string reason = written.Reason();
                const std::string text = "Impossible d'écrire le fichier " + Quoted(path) +
                                         (reason.empty() ? "" : " :\n" + reason) + ".";
                platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
            }
        }
    }
    RepaintIfThere(glView);
}

}  // namespace

void RunMenuCommand(Shell& shell, int id) {
    const CommandGuard command(shell);
    if (!command.Held()) return;
    switch (id) {
        case ID_FILE_NEW: NewDocument(shell); break;
        case ID_FILE_OPEN_IMAGE: OpenImage(shell); break;
        case ID_FILE_QUIT: platform::Quit(0); break;
        case ID_HELP_HELP: platform::ShowLongText(HelpText(), "Aide de Kelvarion"); break;
        case ID_HELP_LICENCE: ShowInformation(licenceText, "Licence"); break;
        case ID_HELP_ABOUT: ShowInformation(AboutText().c_str(), "A propos"); break;
        default:
            if (const auto format = FormatOfCommand(id)) ExportTerrain(shell, *format);
            break;
    }
}

void OpenFileNamed(Shell& shell, const std::string& path) {
    if (path.empty()) return;
    const CommandGuard command(shell);
    if (!command.Held()) return;
    // The next Open dialog starts from it, as if it had been chosen there.
    if (const auto typed = ReadTypedSettings(shell)) {
        shell.imageDialog.path = path;
        OpenPictureFile(shell, path, *typed);
    }
    PaintViewAtOnce();
}
