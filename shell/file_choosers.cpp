// The Open and Save dialogs of the program on their remembered states.
#include "shell/file_choosers.h"

#include <string>

using namespace platform;

namespace {

// Every extension that loads first, so that the dialog shows them all at
// once; the dialogs match patterns whatever the case of the names.
constexpr FileFilter kImageFilters[] = {
    {"Images et modèles de terrain",
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.wmf;*.png;*.tif;*.tiff;*.pgm;*.ppm;*.pnm;*.tga;*.ico;"
     "*.xbm;*.xpm;*.hgt;*.asc;*.dem;*.bil;*.flt;*.grd;*.nc;*.img;*.ter;*.xyz;*.vrt"},
    {"Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)", "*.bmp;*.jpg;*.gif;*.wmf"},
    {"Modèles de terrain (*.tif,*.hgt,*.asc,*.dem...)",
     "*.tif;*.tiff;*.hgt;*.asc;*.dem;*.bil;*.flt;*.grd;*.nc;*.img;*.ter;*.xyz;*.vrt"},
};
constexpr FileFilter kExportFilters[] = {
    {"Tous les fichiers (*.*)", "*.*"},
    {"Fichiers Anim8or (*.an8)", "*.an8"},
    {"Fichiers Videoscape/Wavefront (*.obj)", "*.obj"},
    {"Fichiers STL (*.stl)", "*.stl"},
    {"Fichiers 3MF (*.3mf)", "*.3mf"},
    {"Fichiers glTF (*.glb)", "*.glb"},
    {"Fichiers PLY (*.ply)", "*.ply"},
};

// The index in kExportFilters of each format's own file type.
int FilterOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Anim8or: return 1;
        case ExportFormat::Videoscape:
        case ExportFormat::Wavefront: return 2;
        case ExportFormat::Stl: return 3;
        case ExportFormat::ThreeMf: return 4;
        case ExportFormat::Gltf: return 5;
        case ExportFormat::Ply: return 6;
    }
    return 0;
}

// name.an8 becomes name.stl for STL: the dialog keeps the extension while
// the user types over the rest of the name.
void ProposeExtension(std::string& path, const char* extension) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    const std::string current = path.substr(dot);
    for (const FileFilter& filter : kExportFilters) {
        if (current == std::string(filter.patterns).substr(1)) {
            path.replace(dot, std::string::npos, extension);
            return;
        }
    }
}

template <int N>
constexpr int Count(const FileFilter (&)[N]) {
    return N;
}

}  // namespace

bool ChooseImageFile(FileDialogState& imageDialog) {
    return RunFileDialog(FileDialogKind::Open, kImageFilters, Count(kImageFilters), imageDialog);
}

bool ChooseExportFile(ExportFormat format, FileDialogState& exportDialog) {
    exportDialog.filterIndex = FilterOf(format);
    ProposeExtension(exportDialog.path, FormatInfo(format).extension);
    return RunFileDialog(FileDialogKind::Save, kExportFilters, Count(kExportFilters), exportDialog);
}
