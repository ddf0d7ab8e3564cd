// The Open and Save dialogs of the program on their remembered states.
#include "shell/file_choosers.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_naming.h"
#include "platform/translation.h"

using namespace platform;

namespace {

// Every extension that loads first, so that the dialog shows them all at
// once; the dialogs match patterns whatever the case of the names. The
// descriptions are French, shown translated.
constexpr FileFilter kImageFilters[] = {
    {N_("Images et modèles de terrain"),
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.wmf;*.png;*.tif;*.tiff;*.pgm;*.ppm;*.pnm;*.tga;*.ico;"
     "*.xbm;*.xpm;*.hgt;*.hgt.zip;*.asc"},
    {N_("Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)"), "*.bmp;*.jpg;*.gif;*.wmf"},
    {N_("Modèles de terrain (*.tif,*.hgt,*.asc)"), "*.tif;*.tiff;*.hgt;*.hgt.zip;*.asc"},
};
// "All files", then each format's file type once, in the table's order.
const std::vector<FileFilter>& ExportFilters() {
    static const std::vector<FileFilter> filters = [] {
        std::vector<FileFilter> made = {{N_("Tous les fichiers (*.*)"), "*.*"}};
        for (const ExportFormatInfo& info : ExportFormats()) {
            if (std::none_of(made.begin(), made.end(), [&](const FileFilter& f) {
                    return std::string_view(f.description) == info.filterLabel;
                })) {
                made.push_back({info.filterLabel, info.filterPatterns});
            }
        }
        return made;
    }();
    return filters;
}

// The index in ExportFilters of each format's own file type.
int FilterOf(ExportFormat format) {
    const std::vector<FileFilter>& filters = ExportFilters();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (std::string_view(filters[i].description) == FormatInfo(format).filterLabel) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// name.an8 (or name.AN8) becomes name.stl for STL: the dialog keeps the
// extension while the user types over the rest of the name.
void ProposeExtension(std::string& path, const char* extension) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    const std::string current = path.substr(dot);
    for (const FileFilter& filter : ExportFilters()) {
        const std::string own = std::string(filter.patterns).substr(1);
        // The naming rule's comparison: the extension in any case, and whole.
        if (current.size() == own.size() && HasExtension(own.c_str(), current.c_str())) {
            path.replace(dot, std::string::npos, extension);
            return;
        }
    }
}

// The dialog of kind on filters, their descriptions in the user's language.
bool RunTranslated(FileDialogKind kind, const FileFilter* filters, std::size_t count,
                   FileDialogState& state) {
    std::vector<FileFilter> shown(filters, filters + count);
    for (FileFilter& filter : shown)
        filter.description = _(filter.description);
    return RunFileDialog(kind, shown.data(), static_cast<int>(shown.size()), state);
}

}  // namespace

bool ChooseImageFile(FileDialogState& imageDialog) {
    return RunTranslated(FileDialogKind::Open, kImageFilters, std::size(kImageFilters),
                         imageDialog);
}

bool ChooseDrapeFile(FileDialogState& drapeDialog) {
    return RunTranslated(FileDialogKind::Open, kImageFilters, std::size(kImageFilters),
                         drapeDialog);
}

bool ChooseExportFile(ExportFormat format, FileDialogState& exportDialog,
                      const std::string& picturePath) {
    const char* extension = FormatInfo(format).extension;
    exportDialog.filterIndex = FilterOf(format);
    ProposeExtension(exportDialog.path, extension);
    // The picture's name is only proposed: a dialog cancelled leaves no last
    // export behind, so that the next picture's name is proposed in turn.
    FileDialogState shown = exportDialog;
    if (shown.path.empty() && !picturePath.empty()) {
        shown.path = std::filesystem::path(picturePath).replace_extension(extension).string();
    }
    const std::vector<FileFilter>& filters = ExportFilters();
    if (!RunTranslated(FileDialogKind::Save, filters.data(), filters.size(), shown)) {
        return false;
    }
    exportDialog = shown;
    return true;
}
