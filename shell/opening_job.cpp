/*
 * Turns a request into a finished document or a reason for having none, through a chain in which
 * each step runs only if those before it succeeded. The reader is chosen by the model's size, the
 * settings are checked against the picture, and then the map, the mesh and, on request, the face
 * normals are made. Everything stays in locals until the end, so a stop or a refusal hands back no
 * half-built terrain. PutOpenedInPlace later acts on the outcome.
 */
#include "shell/opening_job.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "picture/model_heights.h"
#include "picture/model_preview.h"
#include "picture/picture_file.h"
#include "picture/picture_loading.h"
#include "platform/translation.h"
#include "shell/terrain_lifecycle.h"
#include "shell/true_scale.h"
#include "terrain/face_normals.h"
#include "terrain/message_pattern.h"
#include "terrain/terrain_proportions.h"

namespace {

// For endings that carry no terrain: the document stays as default-constructed.
OpenedPicture Ended(OpenedPicture::Outcome outcome, std::string message = {}) {
    OpenedPicture result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

// A model too large to be read whole, opened for its windows, and its
// reduced version in picture for the preview and the view.
WorkResult ReadReducedModel(const char* path, const PictureReading& reading, PictureImage& picture,
                            std::shared_ptr<const ModelHeights>& whole, std::string& message,
                            WorkProgress* progress) {
    std::unique_ptr<ModelHeights> heights;
    // hardware_concurrency may return 0 when the count is unknown; one reader is then used.
    const int readers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    WorkResult read = OpenModelHeights(path, reading, readers, heights, message, progress);
    if (read == WorkResult::Done) {
        read = ReadModelPreview(*heights, picture, message, progress);
        // Only a refusal of the preview gets the file's name added here; a message from
        // OpenModelHeights goes through as it is.
        if (read == WorkResult::Refused) {
            // TRANSLATORS: {0} is the model's file name, {1} why it was refused.
            message =
                Filled(_("Impossible de lire les altitudes de {0} : {1}"), {Named(path), message});
        }
    }
    // Set only on success, so a failed reading leaves the caller's pointer null.
    if (read == WorkResult::Done) whole = std::move(heights);
    // The caller tells a refusal as the loader's.
    return read == WorkResult::NoMemory ? WorkResult::Refused : read;
}

}  // namespace

OpenedPicture OpenPictureOffThread(const OpeningRequest& request, WorkProgress* progress) {
    TerrainSettings settings = request.settings;
    // Refused from the picture's header when its size is enough to refuse.
    std::string refusal;
    // The answer is also kept in refusal, which later tells a size refused by the settings from a
    // file the loader could not read.
    const auto sizeRefusal = [&](std::int32_t width, std::int32_t height) {
        PictureImage sized;
        sized.pixelWidth = static_cast<std::int16_t>(width);
        sized.pixelHeight = static_cast<std::int16_t>(height);
        return refusal = BuildRefusal(settings, sized);
    };
    PictureImage picture;
    std::string message;
    PictureReading reading;
    reading.nodataMode = settings.nodataMode;
    std::shared_ptr<const ModelHeights> wholeModel;
    const WorkResult read = ModelOverSizeLimits(request.path.c_str(), reading)
                                ? ReadReducedModel(request.path.c_str(), reading, picture,
                                                   wholeModel, message, progress)
                                : ReadPictureFile(picture, request.path.c_str(), message, progress,
                                                  sizeRefusal, reading);
    if (read == WorkResult::Stopped || StopRequested(progress)) {
        ReleasePicture(picture);
        return Ended(OpenedPicture::Stopped);
    }
    // With refusal set, a failed read goes on to Refused instead. The difference matters to the
    // window, which drops the path from the recent files only for Unreadable.
    if (read != WorkResult::Done && refusal.empty())
        return Ended(OpenedPicture::Unreadable, std::move(message));
    // The reduced model never went through sizeRefusal, so this is its first check.
    if (refusal.empty()) refusal = BuildRefusal(settings, picture);
    if (!refusal.empty()) {
        ReleasePicture(picture);
        return Ended(OpenedPicture::Refused, std::move(refusal));
    }
    // Must come before the mesh is made and settings is copied into the result, so that both get
    // the new height. With highest 1200 and lowest 200, the relief passed is 1000.
    if (picture.georeferenced) {
        TakeTrueScale(settings,
                      TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                      picture.groundHeight, settings.printSize));
    }

    OpenedPicture result;
    result.document.settings = settings;
    std::string reason;
    WorkResult built = MakeBrightnessMap(picture, reason, progress);
    if (built == WorkResult::Done)
        built = MakeTerrainMesh(picture, result.document.settings, result.document.mesh, reason,
                                progress);
    // Only a stop counts here: if the normals fail otherwise, built stays Done and the terrain
    // opens without them.
    if (built == WorkResult::Done && request.normals &&
        ComputeFaceNormals(result.document.mesh, result.normals, progress) == WorkResult::Stopped)
        built = WorkResult::Stopped;
    // Asking again catches a stop requested after the last step had finished.
    if (built == WorkResult::Stopped || StopRequested(progress)) {
        EmptyDocument(result.document);
        ReleasePicture(picture);
        result.normals.Reset();
        return Ended(OpenedPicture::Stopped);
    }
    if (built != WorkResult::Done) {
        // What was tried is given up: the settings stay, as for a rebuild.
        ReleasePicture(picture);
        result.outcome = OpenedPicture::Abandoned;
        result.message = std::move(reason);
        return result;
    }
    result.document.picture = std::move(picture);
    result.document.wholeModel = std::move(wholeModel);
    // DrapeImage and ExportTerrain refuse to work unless this is 1.
    result.document.terrainLoaded = 1;
    result.outcome = OpenedPicture::Opened;
    return result;
}
