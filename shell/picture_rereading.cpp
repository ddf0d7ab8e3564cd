#include "shell/picture_rereading.h"

#include <memory>
#include <string>
#include <utility>

#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "platform/translation.h"
#include "shell/light_mesh_maker.h"
#include "shell/picture_cropping.h"
#include "shell/reread_job.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "terrain/message_pattern.h"

namespace {

struct GoingPictures {
    PictureImage shown;
    PictureImage whole;
};

// The pictures read take the place of the document's and of the whole one
// kept for a crop; those they replace are freed off the window's thread.
void TakeReadPictures(Shell& shell, RereadPicture& reread) {
    // It reads the map of the picture about to go.
    StopLightMesh();
    auto going = std::make_shared<GoingPictures>();
    going->shown = std::move(shell.document.picture);
    going->whole = std::move(shell.cropping.whole);
    if (Crops(shell.cropping.crop)) {
        shell.document.picture = std::move(reread.cropped);
        shell.cropping.whole = std::move(reread.whole);
    } else {
        shell.document.picture = std::move(reread.whole);
    }
    shell.work.Discard(std::move(going));
}

void PutRereadInPlace(Shell& shell, RereadPicture& reread) {
    switch (reread.outcome) {
        case RereadPicture::Stopped: return;
        case RereadPicture::Unreadable:
            platform::ShowMessage(reread.message.c_str(), nullptr, platform::BoxIcon::None);
            ShowSettingsInEffect(shell);
            return;
        case RereadPicture::Refused: {
            // TRANSLATORS: {} is why the picture was refused.
            const std::string text =
                Filled(_("{}.\nLes paramètres précédents sont conservés."), {reread.message});
            platform::ShowMessage(text.c_str(), _("Mise à jour"), platform::BoxIcon::Warning);
            ShowSettingsInEffect(shell);
            return;
        }
        case RereadPicture::Built: break;
    }
    if (reread.terrain.result == WorkResult::Done) TakeReadPictures(shell, reread);
    PutRebuiltInPlace(shell, reread.terrain);
    if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
}

}  // namespace

bool RereadNeeded(const Shell& shell, const TerrainSettings& settings) {
    const bool filled = shell.document.settings.nodataMode == kNodataFill;
    // A model too large to be read whole is never read again whole.
    if (shell.document.terrainLoaded != 1 || shell.picturePath.empty() ||
        shell.document.wholeModel || (settings.nodataMode == kNodataFill) == filled)
        return false;
    // Filled, a model's holes no longer show in its map.
    const PictureImage& whole = WholePicture(shell);
    return !whole.brightness.holes.empty() || (filled && whole.elevation);
}

void RereadShownPicture(Shell& shell, const TerrainSettings& settings) {
    const RereadRequest request{shell.picturePath, shell.cropping.crop, settings,
                                shell.view.shaded};
    StartShellWork(shell, _("Lecture de l'image"), [&shell, request](WorkProgress& progress) {
        auto reread = std::make_shared<RereadPicture>(RereadPictureOffThread(request, &progress));
        return [&shell, reread](bool cancelled) {
            if (!cancelled) PutRereadInPlace(shell, *reread);
            shell.work.Discard(reread);
        };
    });
}
