// The Open and Save dialogs of the program on their remembered states.
#include "shell/file_choosers.h"

using namespace platform;

FileDialogState imageDialog;
FileDialogState exportDialog;

namespace {

constexpr FileFilter kImageFilters[] = {
    {"Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)", "*.bmp;*.jpg;*.gif;*.wmf"},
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
