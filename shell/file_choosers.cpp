// The Open and Save dialogs on their two persistent records: each opens with
// the path and the file type chosen in it last time.
#include "shell/file_choosers.h"

using namespace platform;

std::string imagePath;
std::string imageFileTitle;
std::string exportPath;
std::string exportFileTitle;
FileDialogRecord imageFileDialog;
FileDialogRecord exportFileDialog;

namespace {

// Pairs of description and patterns; the literal's own terminator ends the list.
constexpr char kImageFilter[] =
    "Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)\0*.bmp;*.jpg;*.gif;*.wmf\0";
constexpr char kExportFilter[] =
    "Tous les fichiers (*.*)\0*.*\0"
    "Fichiers Anim8or (*.an8)\0*.an8\0"
    "Fichiers Videoscape/Wavefront (*.obj)\0*.obj\0";

void InitRecord(FileDialogRecord& record, WindowHandle owner, const char* filter) {
    record = FileDialogRecord{};
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    record.hwndOwner = owner;
    record.lpstrFilter = filter;
    record.nFilterIndex = 0;
    record.Flags = 0;
}

}  // namespace

void InitImageFileDialog(WindowHandle owner) { InitRecord(imageFileDialog, owner, kImageFilter); }

void InitExportFileDialog(WindowHandle owner) {
    InitRecord(exportFileDialog, owner, kExportFilter);
}

int ChooseImageFile(WindowHandle owner, std::string& path, std::string& fileTitle) {
    imageFileDialog.hwndOwner = owner;
    imageFileDialog.lpstrFile = &path;
    imageFileDialog.lpstrFileTitle = &fileTitle;
    imageFileDialog.lpstrInitialDir = nullptr;
    imageFileDialog.Flags = OFN_CREATEPROMPT | OFN_HIDEREADONLY;
    return GetOpenFileName(imageFileDialog);
}

int ChooseExportFile(WindowHandle owner, std::string& path, std::string& fileTitle) {
    exportFileDialog.hwndOwner = owner;
    exportFileDialog.lpstrFile = &path;
    exportFileDialog.lpstrFileTitle = &fileTitle;
    exportFileDialog.Flags = OFN_OVERWRITEPROMPT;
    return GetSaveFileName(exportFileDialog);
}
