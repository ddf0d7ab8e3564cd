#include "shell/menu_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "export/anim8or_export.h"
#include "export/export_naming.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "picture/picture_drawing.h"
#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/terrain_document.h"
#include "view/gl_view.h"

int commandInProgress = 0;

namespace {

constexpr unsigned kInformation = platform::MB_OK | platform::MB_ICONINFORMATION;

void ShowInformation(const char* text, const char* caption) {
    platform::MessageBox(nullptr, text, caption, kInformation);
}

void NewDocument() {
    if (document.terrainLoaded == 1) {
        EmptyDocument();
    } else {
        document.terrainLoaded = 0;
    }
    platform::InvalidateRect(glView, 0);
    platform::InvalidateRect(previewPanel, 1);
}

void DrawPreviewNow() {
    platform::DeviceContext dc = platform::GetDC(previewPanel);
    if (dc == nullptr) return;
    PictureImage& picture = document.previewPicture;
    DrawPictureStretched(picture, dc, 0, 0, 192, 192, 0, 0, picture.pixelWidth,
                         picture.pixelHeight, SRCCOPY);
    platform::ReleaseDC(previewPanel, dc);
}

// Both pictures from imagePath and their terrain; 0 when nothing could be
// loaded, the document then Empty and every failure already shown.
int LoadTerrainFromImage() {
    if (!LoadPicture(document.previewPicture, imagePath.c_str())) return 0;
    DrawPreviewNow();
    if (!LoadPicture(document.terrainPicture, imagePath.c_str())) {
        ReleasePicture(document.previewPicture);
        return 0;
    }
    return BuildTerrain();
}

void OpenImage() {
    if (ChooseImageFile(mainWindow, imagePath, imageFileTitle)) {
        ShowBusyText();
        if (document.terrainLoaded == 1) EmptyDocument();
        if (LoadTerrainFromImage()) {
            document.terrainLoaded = 1;
        } else {
            platform::InvalidateRect(previewPanel, 1);
        }
    }
    platform::InvalidateRect(glView, 0);
    platform::UpdateWindow(glView);
}

// The Save dialog asked only about the name as typed; when the writer's
// extension makes it name another file that exists, ask before replacing it.
int ReplacementConfirmed(const std::string& path, const char* extension) {
    std::string completed = path;
    ApplyExportName(completed, extension);
    if (completed == path) return 1;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(completed, error))) return 1;
    const std::string question = "Le fichier « " + completed +
                                 " » existe déjà.\nVoulez-vous le remplacer ?";
    return platform::AskYesNo(nullptr, question.c_str(), "Confirmer l'enregistrement");
}

void ExportTerrain(int (*writer)(std::string& path), const char* extension) {
    if (document.terrainLoaded != 1) {
        ShowInformation("Il n'y a rien à exporter", "Info");
    } else if (ChooseExportFile(mainWindow, exportPath, exportFileTitle)) {
        document.terrainLoaded = 0;
        if (ReplacementConfirmed(exportPath, extension) && !writer(exportPath)) {
            const std::string text = "Impossible d'écrire le fichier « " + exportPath + " ».";
            platform::MessageBox(nullptr, text.c_str(), "Erreur",
                                 platform::MB_OK | platform::MB_ICONERROR);
        }
        document.terrainLoaded = 1;
    }
    platform::InvalidateRect(glView, 0);
}

}  // namespace

void ShowBusyText() {
    platform::DeviceContext dc = platform::GetDC(glView);
    if (dc == nullptr) return;
    platform::SetTextColor(dc, platform::Rgb(255, 255, 255));
    platform::SetBackgroundTransparent(dc);
    platform::TextOut(dc, 10, 10, "Veuillez patienter...", 21);
    platform::ReleaseDC(glView, dc);
}

void RunMenuCommand(int id) {
    if (commandInProgress) return;
    commandInProgress = 1;
    switch (id) {
        case ID_FILE_NEW: NewDocument(); break;
        case ID_FILE_OPEN_IMAGE: OpenImage(); break;
        case ID_FILE_EXPORT_ANIM8OR: ExportTerrain(ExportAnim8or, ".an8"); break;
        case ID_FILE_EXPORT_VIDEOSCAPE: ExportTerrain(ExportVideoscape, ".obj"); break;
        case ID_FILE_EXPORT_WAVEFRONT: ExportTerrain(ExportWavefront, ".obj"); break;
        case ID_FILE_QUIT: platform::PostQuitMessage(0); break;
        case ID_HELP_HELP: ShowInformation("Non Disponible!", "Aide"); break;
        case ID_HELP_LICENCE: ShowInformation(licenceText, "Licence"); break;
        case ID_HELP_ABOUT: ShowInformation(AboutText().c_str(), "A propos"); break;
        default: break;
    }
    commandInProgress = 0;
}
