/*
 * Changes the window of the opened picture that the terrain is built from. CropShownPicture starts
 * a job that builds from the whole picture, and the function this job returns hands the result to
 * PutCroppedInPlace, which swaps the pictures before the terrain. The document holds the picture
 * under the terrain; shell.cropping holds the crop and, while one is in effect, the whole picture,
 * so WholePicture must look at the crop to know which of the two is whole.
 */
#include "shell/picture_cropping.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/message_box.h"
#include "platform/translation.h"
#include "shell/light_mesh_maker.h"
#include "shell/rebuild_job.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "terrain/message_pattern.h"
#include "terrain/terrain_proportions.h"

namespace {

bool SameCrop(const PictureCrop& a, const PictureCrop& b) {
    // Two records that crop nothing are the same, whatever their other fields hold.
    if (!Crops(a) || !Crops(b)) return Crops(a) == Crops(b);
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The picture the terrain was built from becomes the document's, the whole
// one kept aside while a crop is in effect; the crop it replaces is freed
// off the window's thread.
void TakeCroppedPicture(Shell& shell, const PictureCrop& crop, PictureImage& cropped) {
    // It reads the map of the picture about to move.
    StopLightMesh();
    PictureImage& shown = shell.document.picture;
    auto going = std::make_shared<PictureImage>();
    if (!Crops(crop)) {
        *going = std::move(shown);
        shown = std::move(shell.cropping.whole);
    } else {
        // From one crop to another the whole picture is already aside: moving shown there would
        // overwrite it with the old crop.
        if (Crops(shell.cropping.crop)) {
            *going = std::move(shown);
        } else {
            shell.cropping.whole = std::move(shown);
        }
        shown = std::move(cropped);
    }
    shell.cropping.crop = crop;
    shell.work.Discard(std::move(going));
}

void PutCroppedInPlace(Shell& shell, const PictureCrop& crop, CroppedTerrain& cropped) {
    if (!cropped.refusal.empty()) {
        // TRANSLATORS: {} is why the box was refused.
        const std::string text =
            Filled(_("{}.\nL'image reste cadrée comme avant."), {cropped.refusal});
        platform::ShowMessage(text.c_str(), _("Recadrage"), platform::BoxIcon::Warning);
        return;
    }
    const bool done = cropped.terrain.result == WorkResult::Done;
    // Must come before PutRebuiltInPlace, which carries the document's picture and shell.cropping
    // over into the new document.
    if (done) TakeCroppedPicture(shell, crop, cropped.picture);
    PutRebuiltInPlace(shell, cropped.terrain);
    const PictureImage& picture = shell.document.picture;
    // As when it was opened: the real relief of what the terrain covers.
    if (done && picture.georeferenced) {
        // CropTerrainOffThread built with this height already; here the panel's height field and
        // aspect box follow.
        ShowTrueScale(shell,
                      TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                      picture.groundHeight, shell.document.settings.printSize));
    }
    if (shell.previewPanel) platform::Repaint(*shell.previewPanel);
}

}  // namespace

const PictureImage& WholePicture(const Shell& shell) {
    return Crops(shell.cropping.crop) ? shell.cropping.whole : shell.document.picture;
}

void CropShownPicture(Shell& shell, const PictureCrop& crop) {
    if (shell.document.terrainLoaded != 1 || WorkRunning(shell) ||
        SameCrop(crop, shell.cropping.crop))
        return;
    // The job holds this by reference, so whatever moves or frees the picture has to end the work
    // first; the crop and settings are copies.
    const PictureImage& whole = WholePicture(shell);
    const TerrainSettings settings = shell.document.settings;
    const bool normals = shell.view.shaded;
    StartShellWork(
        shell, _("Maillage"), [&shell, &whole, crop, settings, normals](WorkProgress& progress) {
            auto cropped = std::make_shared<CroppedTerrain>(
                CropTerrainOffThread(whole, crop, settings, normals, &progress));
            return [&shell, crop, cropped](bool cancelled) {
                // A refused crop never reaches the build, so its terrain result is still the
                // initial Stopped; without the refusal test it would pass for a stop and go
                // untold.
                const bool stopped =
                    cropped->refusal.empty() && cropped->terrain.result == WorkResult::Stopped;
                if (!cancelled && !stopped) PutCroppedInPlace(shell, crop, *cropped);
                shell.work.Discard(cropped);
            };
        });
}
