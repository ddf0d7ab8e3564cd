// The Open and Save dialogs of the program on their remembered states.
#include "shell/file_choosers.h"

using namespace platform;

FileDialogState imageDialog;
FileDialogState exportDialog;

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
};

template <int N>
constexpr int Count(const FileFilter (&)[N]) {
    return N;
}

}  // namespace

bool ChooseImageFile() {
    return RunFileDialog(FileDialogKind::Open, kImageFilters, Count(kImageFilters), imageDialog);
}

bool ChooseExportFile() {
    return RunFileDialog(FileDialogKind::Save, kExportFilters, Count(kExportFilters), exportDialog);
}
