/*
 * Builds a mesh and, when asked, its face normals, without touching the document.
 * CropTerrainOffThread first cuts the window and checks the settings against it, then leaves the
 * build to RebuildTerrainOffThread; a refusal found on the way returns before any mesh is made.
 */
#include "shell/rebuild_job.h"

#include "picture/picture_crop.h"
#include "picture/picture_loading.h"
#include "platform/translation.h"
#include "shell/terrain_lifecycle.h"
#include "shell/true_scale.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_proportions.h"

RebuiltTerrain RebuildTerrainOffThread(const PictureImage& picture, const TerrainSettings& settings,
                                       bool normals, WorkProgress* progress) {
    RebuiltTerrain rebuilt;
    rebuilt.settings = settings;
    rebuilt.result =
        MakeTerrainMesh(picture, rebuilt.settings, rebuilt.mesh, rebuilt.reason, progress);
    // Only a stop fails the job here: normals that could not be made for another reason leave the
    // terrain Done.
    if (rebuilt.result == WorkResult::Done && normals &&
        ComputeFaceNormals(rebuilt.mesh, rebuilt.normals, progress) == WorkResult::Stopped)
        rebuilt.result = WorkResult::Stopped;
    // Catches a stop asked for after the last step looked, and overrides Done and Refused alike.
    if (StopRequested(progress)) rebuilt.result = WorkResult::Stopped;
    if (rebuilt.result != WorkResult::Done) {
        FreeTerrainMesh(rebuilt.mesh);
        rebuilt.normals.Reset();
    }
    return rebuilt;
}

CroppedTerrain CropTerrainOffThread(const PictureImage& whole, const PictureCrop& crop,
                                    const TerrainSettings& settings, bool normals,
                                    WorkProgress* progress) {
    CroppedTerrain cropped;
    const PictureImage* source = &whole;
    if (Crops(crop)) {
        switch (CropPicture(whole, crop, cropped.picture)) {
            case WorkResult::Done: break;
            case WorkResult::NoMemory:
                cropped.refusal = _("Mémoire insuffisante pour recadrer l'image");
                return cropped;
            default:
                cropped.refusal = _("Rien à construire : le cadre ne tient aucun point valide");
                return cropped;
        }
        // Without a crop, source stays on the caller's picture and cropped.picture stays empty, so
        // the releases below never touch the whole one.
        source = &cropped.picture;
    }
    TerrainSettings framed = settings;
    if (source->georeferenced) {
        TakeTrueScale(framed, TrueScaleHeight(source->highest - source->lowest, source->groundWidth,
                                              source->groundHeight, settings.printSize));
    }
    // Checked with framed, not settings: the real relief of the window can change the height to
    // build.
    cropped.refusal = BuildRefusal(framed, *source);
    if (!cropped.refusal.empty()) {
        ReleasePicture(cropped.picture);
        return cropped;
    }
    cropped.terrain = RebuildTerrainOffThread(*source, framed, normals, progress);
    if (cropped.terrain.result != WorkResult::Done) ReleasePicture(cropped.picture);
    return cropped;
}
