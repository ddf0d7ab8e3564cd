// The one state record of Kelvarion: parameters, display flags, the two
// pictures and the generated mesh. Every part of the program reads and writes
// its fields directly on the user-interface thread.
#pragma once

#include <cstdint>

struct PictureStream;  // platform: the memory block holding a whole picture file
struct PictureObject;  // platform: a decoded picture

// One brightness value per pixel, 0.0 to 1.0, in the rendered buffer's order:
// bottom row first, each row left to right.
struct BrightnessMap {
    double* values = nullptr;
    std::int32_t count = 0;
};

struct PictureImage {
    PictureStream* stream = nullptr;
    PictureObject* picture = nullptr;
    std::uint8_t* pixels = nullptr;  // only during a draw or render in progress
    std::int32_t himetricWidth = 0;
    std::int32_t himetricHeight = 0;
    BrightnessMap* brightness = nullptr;  // owned
    std::int16_t pixelWidth = 0;
    std::int16_t pixelHeight = 0;
};

struct TerrainPoint {
    float x, y, z;
};

struct TerrainFace {
    std::int32_t index[3];
    std::int32_t& operator[](int i) { return index[i]; }
    std::int32_t operator[](int i) const { return index[i]; }
};

struct FaceNormal {
    float x, y, z;
};

struct TerrainMesh {
    TerrainPoint* points = nullptr;
    TerrainFace* faces = nullptr;
    FaceNormal* normals = nullptr;  // only in shaded mode
    std::int32_t pointCount = 0;
    std::int32_t faceCount = 0;
};

struct TerrainDocument {
    std::int32_t clientWidth = 640;
    std::int32_t clientHeight = 480;
    double maxHeight = 10.0;
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    std::uint8_t terrainLoaded = 0;
    std::int32_t quadMode = 0;
    std::int32_t shadedMode = 0;
    float rotationDegrees = 0.0f;
    PictureImage previewPicture;
    PictureImage terrainPicture;
    TerrainMesh mesh;
};

extern TerrainDocument document;

// Bounds on what may reach the mesh build; the settings panel and the
// converter refuse anything outside them. 4096 x 4096 cells already take
// about 1 GB of points, faces and normals.
constexpr std::int32_t kMaxDivisions = 4096;

// 1 when a division count may reach the build.
int DivisionsAccepted(std::int32_t divisions);
// 1 when a height is finite and lifts no point beyond the range of a float.
int HeightAccepted(double maxHeight);
