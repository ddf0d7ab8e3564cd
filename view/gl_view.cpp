// The 3D view's window, its context, its projection and its paint, and what
// the mouse and the keys do to it. A failed creation is undone before it is
// reported.
#include "view/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "platform/message_box.h"
#include "terrain/face_normals.h"
#include "view/navigation.h"
#include "view/scene.h"
#include "view/terrain_texture.h"

using namespace platform;

Window* glView = nullptr;
GlContext* glViewContext = nullptr;

namespace {

constexpr int kDepthBits = 16;
const TerrainDocument* shown = nullptr;
ViewState* state = nullptr;
ViewCamera camera;
Gesture gesture;
int viewWidth = 1, viewHeight = 1;
bool pictureShown = false;

// What the arrays were built from; they are built again when it changes.
struct ArraysKey {
    bool terrain = false;
    std::uint64_t build = 0;
    bool normals = false;
    std::int32_t divisionsX = 0, divisionsZ = 0;
    ArrayLook look;
    bool operator==(const ArraysKey& other) const {
        return terrain == other.terrain && build == other.build && normals == other.normals &&
               divisionsX == other.divisionsX && divisionsZ == other.divisionsZ &&
               look.shaded == other.look.shaded && look.quads == other.look.quads &&
               look.textured == other.look.textured;
    }
};
ArraysKey arraysKey;
bool arraysBuilt = false;
SceneArrays arrays;

// The lit terrain's face normals, made for one build; a streamed terrain's
// frames read them again.
HeapArray<FaceNormal> normals;
std::uint64_t normalsBuild = 0;

// The texture is made for one build's picture.
unsigned texture = 0;
std::uint64_t textureBuild = 0;

bool Fail(const char* message) {
    DestroyGlView();
    ShowMessage(message, "ERROR", BoxIcon::Warning);
    return false;
}

void ShutdownError(const char* message) {
    ShowMessage(message, "SHUTDOWN ERROR", BoxIcon::Information);
}

bool TerrainShown(const TerrainDocument& document) { return document.terrainLoaded == 1; }

// The picture's texture for the current build, made when first needed; false
// when there is none to lay.
bool TextureReady(const TerrainDocument& document) {
    if (textureBuild != document.mesh.build) {
        DeleteTerrainTexture(texture);
        const PictureImage& picture = document.picture;
        texture =
            MakeTerrainTexture(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight);
        textureBuild = document.mesh.build;
    }
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    return texture != 0;
}

// The face normals of the document's build when it is drawn lit, null
// otherwise or when they do not fit in memory; the memory of others back.
const FaceNormal* FaceNormalsFor(const TerrainDocument& document, bool lit) {
    if (!lit) {
        normals.Reset();
        return nullptr;
    }
    if (normals.empty() || normalsBuild != document.mesh.build) {
        normals.Reset();
        if (ComputeFaceNormals(document.mesh, normals) != WorkResult::Done) return nullptr;
        normalsBuild = document.mesh.build;
    }
    return normals.data();
}

// The arrays of key's frame; none, the base square alone, when they or a lit
// terrain's normals do not fit in memory.
SceneArrays ArraysFor(const TerrainDocument& document, const ArraysKey& key,
                      const FaceNormal* faceNormals) {
    if (key.terrain && key.look.shaded && !faceNormals) return SceneArrays{};
    try {
        // The flat grid only stands for a terrain: finer than a dense grid
        // may be (a simplified one's divisions) it would only cost memory.
        return key.terrain
                   ? BuildTerrainArrays(document.mesh, faceNormals, document.settings.divisionsX,
                                        document.settings.divisionsZ, key.look)
                   : BuildGridArrays(std::min(document.settings.divisionsX, kMaxDivisions),
                                     std::min(document.settings.divisionsZ, kMaxDivisions),
                                     key.look);
    } catch (const std::bad_alloc&) {
        return SceneArrays{};
    }
}

void DrawFrame() {
    const TerrainDocument& document = *shown;
    SceneStyle style{state->shaded, document.settings.quadMode != 0, state->rotationDegrees, camera,
                     false};
    const bool terrain = TerrainShown(document);
    const FaceNormal* faceNormals = FaceNormalsFor(document, terrain && style.shaded);
    // A simplified terrain's arrays are the same with quads or without: not
    // made again when "Rectangles" changes.
    if (terrain && IsSimplified(document.mesh)) style.quads = false;
    style.textured = terrain && style.shaded && pictureShown && TextureReady(document);
    const ArraysKey key{terrain,
                        terrain ? document.mesh.build : 0,
                        faceNormals != nullptr,
                        document.settings.divisionsX,
                        document.settings.divisionsZ,
                        LookOf(style)};
    if (!arraysBuilt || !(key == arraysKey)) {
        arrays = SceneArrays{};  // its memory back before the next is made
        arrays = ArraysFor(document, key, faceNormals);
        arraysKey = key;
        arraysBuilt = true;
    }
    if (terrain) {
        DrawTerrainFrame(document.mesh, faceNormals, arrays, style);
    } else {
        DrawGridFrame(arrays, style);
    }
}

ViewPose Pose() { return {camera, state->rotationDegrees}; }

void Show(const ViewPose& pose) {
    camera = pose.camera;
    state->rotationDegrees = pose.rotationDegrees;
    if (glView) Repaint(*glView);
}

void GlViewHandler(Window& window, const Event& event) {
    if (const auto* resized = std::get_if<Resized>(&event)) {
        SetupProjection(resized->width, resized->height);
        Repaint(window);
    } else if (std::holds_alternative<Paint>(event)) {
        DrawFrame();
        SwapGlBuffers(window);
    } else if (const auto* key = std::get_if<KeyPressed>(&event)) {
        if (key->key == Key::Home) ShowStartView();
        if (key->key == Key::F) FrameTerrain();
    } else {
        ViewPose pose = Pose();
        gesture = Follow(gesture, event, pose, viewHeight);
        if (!(pose == Pose())) Show(pose);
    }
}

// The box the frame shows: the base square and the terrain's points.
Bounds SceneBounds(const TerrainDocument& document) {
    Bounds box{{-50.0, 0.0, -50.0}, {50.0, 0.0, 50.0}};
    if (!TerrainShown(document) || !document.mesh.points) return box;
    for (std::int32_t i = 0; i < document.mesh.pointCount; ++i) {
        const TerrainPoint& p = document.mesh.points[i];
        const double point[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = std::min(box.low[axis], point[axis]);
            box.high[axis] = std::max(box.high[axis], point[axis]);
        }
    }
    return box;
}

}  // namespace

bool CreateGlView(Window& parent, Rect rect, const TerrainDocument& document,
                  ViewState& viewState) {
    shown = &document;
    state = &viewState;
    arrays = SceneArrays{};
    arraysBuilt = false;
    normals.Reset();
    camera = ViewCamera{};
    gesture = Gesture{};
    pictureShown = false;
    glView = CreateGlWindow(parent, rect, GlViewHandler);
    if (!glView) return Fail("Window Creation Error.");
    if (!GlFormatAvailable(kDepthBits)) return Fail("Can't Find A Suitable PixelFormat.");
    if (!AttachGlSurface(*glView, kDepthBits)) return Fail("Can't Set The PixelFormat.");
    glViewContext = CreateGlContext(*glView);
    if (!glViewContext) return Fail("Can't Create A GL Rendering Context.");
    if (!MakeGlCurrent(*glView, *glViewContext)) {
        return Fail("Can't Activate The GL Rendering Context.");
    }
    FocusWindow(*glView);
    SetupProjection(rect.width, rect.height);
    if (!InitGlState()) return Fail("Initialization Failed.");
    return true;
}

void DestroyGlView() {
    // What was made in the context goes with it.
    arrays = SceneArrays{};
    arraysBuilt = false;
    normals.Reset();
    texture = 0;
    textureBuild = 0;
    if (glViewContext) {
        if (!DeleteGlContext(glViewContext)) ShutdownError("Release Rendering Context Failed.");
        glViewContext = nullptr;
    }
    // The handle goes whether or not the release worked: the shell keeps
    // addressing the view after a failed creation, and must reach no window.
    if (glView) {
        if (!DestroyWindow(*glView)) ShutdownError("Could Not Release hWnd.");
        glView = nullptr;
    }
}

void SetupProjection(int width, int height) {
    if (height == 0) height = 1;
    viewWidth = std::max(width, 1);
    viewHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(width) / static_cast<double>(height),
                   static_cast<double>(0.1f), kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ShowTextOverView(int x, int y, const char* text, Colour colour) {
    if (!glView || !glViewContext) return;
    DrawFrame();
    DrawGlText(*glView, x, y, text, colour);
    SwapGlBuffers(*glView);
}

void ShowStartView() {
    if (shown) Show(ViewPose{});
}

void FrameTerrain() {
    if (!shown) return;
    const double aspect = static_cast<double>(viewWidth) / viewHeight;
    Show({Framing(camera, SceneBounds(*shown), state->rotationDegrees, aspect),
          state->rotationDegrees});
}

void ShowPictureOnTerrain(bool on) {
    pictureShown = on;
    if (glView) Repaint(*glView);
}

bool HoldsFaceNormals() { return !normals.empty(); }

bool PrepareFaceNormals() { return shown == nullptr || FaceNormalsFor(*shown, true) != nullptr; }

void TakeFaceNormals(HeapArray<FaceNormal> faceNormals, std::uint64_t build) {
    if (faceNormals.empty()) return;
    normals = std::move(faceNormals);
    normalsBuild = build;
}

void ReleaseTerrainArrays() {
    arrays = SceneArrays{};
    arraysBuilt = false;
    normals.Reset();
}
