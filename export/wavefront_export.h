#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// The picture a Wavefront file is coloured with, laid over the terrain's
// whole footprint, and how the mesh's grid falls on it.
struct WavefrontTexture {
    const std::uint8_t* png = nullptr;  // a PNG file's bytes, not copied
    std::size_t size = 0;
    // The grid the mesh was built at, and the samples of the map it was
    // built from along each axis, which its grid lines take as
    // BuildTerrainMesh does.
    std::int32_t divisionsX = 0;
    std::int32_t divisionsZ = 0;
    std::int32_t samplesX = 0;
    std::int32_t samplesZ = 0;
};

// Writes mesh as a Wavefront .obj file with one normal per face (worked out
// here), completing path with the format's extension,
// telling progress and stopping as ExportAnim8or does. Returns Ok, or the
// failure or the stop (the target then as it was).
WriteResult ExportWavefront(const TerrainMesh& mesh, bool quads, std::string& path,
                            WorkProgress* progress = nullptr);
// ExportWavefront with Z up: every point and normal turned as ZUp
// (export/z_up.h) does, the faces as they are.
WriteResult ExportWavefrontZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                               WorkProgress* progress = nullptr);
// ExportWavefront (upZ: ExportWavefrontZUp) of the mesh BuildTerrainMesh
// would build of grid, the same bytes, made from grid a chunk at a time: no
// mesh is stored. Fails, writing nothing, for a grid of more points or
// faces than a mesh can have.
WriteResult ExportDenseWavefront(const DenseGrid& grid, bool quads, bool upZ, std::string& path,
                                 WorkProgress* progress = nullptr);

// ExportWavefront (ExportWavefrontZUp when upZ) coloured by texture: the file
// also names NAME.mtl (mtllib, usemtl), each point has its own vt, the
// centre of its sample's cell in the picture (v from 0 at the bottom), its
// faces name them, and NAME.mtl (map_Kd NAME.png) and NAME.png (texture's
// bytes) are written beside it, NAME the file's name without its extension.
// The three are written as new files and put in place once all are
// complete; a failure or a stop leaves none new. Fails for a device
// (kNoFolderBeside) and a name with a control character (kNameNotInLine).
WriteResult ExportTexturedWavefront(const TerrainMesh& mesh, bool quads, bool upZ,
                                    const WavefrontTexture& texture, std::string& path,
                                    WorkProgress* progress = nullptr);

// The .mtl and the .png that ExportTexturedWavefront writes beside path, a
// name completed by the naming rule: its .obj extension, in any case,
// replaced.
std::string WavefrontMaterialPath(const std::string& path);
std::string WavefrontPicturePath(const std::string& path);
