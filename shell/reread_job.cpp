/*
 * Chains the read, the brightness map, the crop if any, the check of the settings and the build,
 * each step working on what the one before left in result. A step that fails ends the job with the
 * bare record Ended makes, so pictures reach the window only along with a finished terrain.
 */
#include "shell/reread_job.h"

#include <utility>

#include "picture/picture_crop.h"
#include "picture/picture_loading.h"
#include "platform/translation.h"
#include "shell/terrain_lifecycle.h"

namespace {

// Starts from a new record, so nothing read so far goes back with the outcome.
RereadPicture Ended(RereadPicture::Outcome outcome, std::string message = {}) {
    RereadPicture result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

}  // namespace

RereadPicture RereadPictureOffThread(const RereadRequest& request, WorkProgress* progress) {
    RereadPicture result;
    PictureReading reading;
    reading.nodataMode = request.settings.nodataMode;
    std::string message;
    const WorkResult read =
        ReadPictureFile(result.whole, request.path.c_str(), message, progress, {}, reading);
    // A stop is looked for before the read's own result, so a file that failed while the user was
    // stopping is not reported.
    if (read == WorkResult::Stopped || StopRequested(progress)) {
        ReleasePicture(result.whole);
        return Ended(RereadPicture::Stopped);
    }
    if (read != WorkResult::Done) return Ended(RereadPicture::Unreadable, std::move(message));
    std::string reason;
    const WorkResult mapped = MakeBrightnessMap(result.whole, reason, progress);
    if (mapped != WorkResult::Done) {
        ReleasePicture(result.whole);
        // Anything but a stop counts as Refused, told with the reason the map gave.
        return Ended(
            mapped == WorkResult::Stopped ? RereadPicture::Stopped : RereadPicture::Refused,
            std::move(reason));
    }
    // Points into result itself, whose pictures must therefore stay where they are until the build
    // returns.
    const PictureImage* source = &result.whole;
    if (Crops(request.crop)) {
        // The file may have changed since the crop was drawn.
        const WorkResult cut = CropPicture(result.whole, request.crop, result.cropped);
        if (cut != WorkResult::Done) {
            ReleasePicture(result.whole);
            return Ended(RereadPicture::Refused,
                         cut == WorkResult::NoMemory
                             ? _("Mémoire insuffisante pour recadrer l'image")
                             : _("Rien à construire : le cadre ne tient aucun point valide"));
        }
        source = &result.cropped;
    }
    std::string refusal = BuildRefusal(request.settings, *source);
    if (!refusal.empty()) {
        ReleasePicture(result.whole);
        ReleasePicture(result.cropped);
        return Ended(RereadPicture::Refused, std::move(refusal));
    }
    result.terrain = RebuildTerrainOffThread(*source, request.settings, request.normals, progress);
    if (result.terrain.result == WorkResult::Stopped) {
        ReleasePicture(result.whole);
        ReleasePicture(result.cropped);
        return Ended(RereadPicture::Stopped);
    }
    // A terrain given up during the build still ends as Built: its reason travels in
    // result.terrain, and PutRebuiltInPlace then empties the document and shows it.
    if (result.terrain.result != WorkResult::Done) {
        ReleasePicture(result.whole);
        ReleasePicture(result.cropped);
    }
    result.outcome = RereadPicture::Built;
    return result;
}
