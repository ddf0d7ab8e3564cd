#include "shell/rebuild_job.h"

#include "shell/terrain_lifecycle.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"

RebuiltTerrain RebuildTerrainOffThread(const PictureImage& picture, const TerrainSettings& settings,
                                       bool normals, WorkProgress* progress) {
    RebuiltTerrain rebuilt;
    rebuilt.settings = settings;
    rebuilt.result =
        MakeTerrainMesh(picture, rebuilt.settings, rebuilt.mesh, rebuilt.reason, progress);
    if (rebuilt.result == WorkResult::Done && normals &&
        ComputeFaceNormals(rebuilt.mesh, rebuilt.normals, progress) == WorkResult::Stopped)
        rebuilt.result = WorkResult::Stopped;
    if (StopRequested(progress)) rebuilt.result = WorkResult::Stopped;
    if (rebuilt.result != WorkResult::Done) {
        FreeTerrainMesh(rebuilt.mesh);
        rebuilt.normals.Reset();
    }
    return rebuilt;
}
