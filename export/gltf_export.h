// glTF 2.0 binary (.glb): the terrain with the picture laid over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// The picture a glTF file carries as its base colour: a JPEG or PNG file's
// bytes, not copied. An empty texture (size 0) gives a file with no material.
struct GltfTexture {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const char* mimeType = "image/png";  // "image/jpeg" or "image/png"
    // A piece of a larger grid, which the picture covers: the piece's first
    // column and row in it, and its divisions; gridX 0: the mesh's own grid.
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t gridX = 0;
    std::int32_t gridZ = 0;
};

// Writes mesh, built at divisionsX x divisionsZ, as a .glb file, completing
// path with the format's extension by the naming rule: Y up, one position, normal (see
// ColumnVertexNormals) and texture coordinate per point (u from 0 at the
// left edge to 1 at the right, v from 0 at the picture's top to 1 at its
// bottom), the triangles turning counter-clockwise seen from above (a quad
// as the view's two), 16-bit indices when they fit, else 32-bit, and a
// material whose base colour is texture. A mesh without faces is written as
// points. Tells progress as each chunk of points, block of normals, column
// of texture coordinates and chunk of faces is written, and stops between
// two when it asks. colours (may be null): 3 bytes a point, red green blue
// in sRGB, written as COLOR_0, which glTF takes as linear: each channel's
// linear value in normalized 16 bits, from which the byte comes back exactly
// (8 bytes a point with a pad). Returns Ok, or the failure or the stop (an
// existing file of that name is then left as it was, and no new file).
WriteResult ExportGltf(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                       bool quads, const GltfTexture& texture, std::string& path,
                       WorkProgress* progress = nullptr, const std::uint8_t* colours = nullptr);

// ExportGltf of the mesh BuildTerrainMesh would build of grid, without
// colours, the same bytes, made from grid a few columns at a time: no mesh
// is stored. A failure also when a point is not a number.
WriteResult ExportDenseGltf(const DenseGrid& grid, bool quads, const GltfTexture& texture,
                            std::string& path, WorkProgress* progress = nullptr);
