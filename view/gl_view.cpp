// The 3D view's window, its context, its projection and its paint, and what
// the mouse and the keys do to it. A failed creation is undone before it is
// reported.
#include "view/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <utility>

#include "platform/message_box.h"
#include "platform/timer.h"
#include "platform/translation.h"
#include "terrain/face_normals.h"
#include "terrain/point_normals.h"
#include "terrain/terrain_mesh.h"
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
TerrainLook look = TerrainLook::Green;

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
               look.textured == other.look.textured && look.smooth == other.look.smooth &&
               look.wires == other.look.wires;
    }
};

// What one mesh is drawn with, made for one build when first needed: the
// lit terrain's normals, which a streamed terrain's frames read again, and
// the arrays.
struct MeshDrawing {
    ArraysKey key;
    bool built = false;
    SceneArrays arrays;
    HeapArray<FaceNormal> faceNormals;
    std::uint64_t faceBuild = 0;
    HeapArray<FaceNormal> pointNormals;
    std::uint64_t pointBuild = 0;
    bool pointQuads = false;

    void Release() {
        arrays = SceneArrays{};
        built = false;
        faceNormals.Reset();
        pointNormals.Reset();
    }
};
// The document's terrain, and its light stand-in while the mouse moves it.
MeshDrawing full, light;

// The light mesh of the terrain of build lightFor, once made.
TerrainMesh lightMesh;
std::uint64_t lightFor = 0;
// The mouse drags, or the wheel turned less than kQuietMilliseconds ago:
// the light mesh is drawn, if there is one.
constexpr int kQuietMilliseconds = 250;
bool wheelTurning = false;
std::uint64_t wheelTurns = 0;
bool lightDrawn = false;  // by the last frame

bool smoothShading = false;

FrameSlicing slicing = DefaultFrameSlicing();

// The colours of the terrain of build coloursFor, the latest of coloursTaken.
HeapArray<std::uint8_t> colourPixels;
int colourWidth = 0, colourHeight = 0;
std::uint64_t coloursFor = 0;
std::uint64_t coloursTaken = 0;

// The texture is made for one build's picture, or for one take of colours.
unsigned texture = 0;
std::uint64_t textureBuild = 0;
TerrainLook textureLook = TerrainLook::Picture;
std::uint64_t textureTake = 0;

// The view's boxes have always spoken this English, in French too.
bool Fail(const char* message) {
    DestroyGlView();
    ShowMessage(message, _("ERROR"), BoxIcon::Warning);
    return false;
}

void ShutdownError(const char* message) {
    ShowMessage(message, _("SHUTDOWN ERROR"), BoxIcon::Information);
}

bool TerrainShown(const TerrainDocument& document) { return document.terrainLoaded == 1; }

// The texture of the look for the current build, made when first needed;
// false when there is none to lay.
bool TextureReady(const TerrainDocument& document) {
    if (look == TerrainLook::Green) return false;
    const bool colours = look == TerrainLook::Colours;
    if (colours && coloursFor != document.mesh.build) return false;
    if (textureBuild != document.mesh.build || textureLook != look ||
        (colours && textureTake != coloursTaken)) {
        DeleteTerrainTexture(texture);
        const PictureImage& picture = document.picture;
        texture = colours ? MakeTerrainTexture(colourPixels.data(), colourWidth, colourHeight)
                          : MakeTerrainTexture(picture.pixels.data(), picture.pixelWidth,
                                               picture.pixelHeight);
        textureBuild = document.mesh.build;
        textureLook = look;
        textureTake = coloursTaken;
    }
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    return texture != 0;
}

// The normals mesh is drawn lit with (per point when smooth), made for its
// build and kept in drawing; null when unlit or when they do not fit in
// memory. The memory of the others back.
const FaceNormal* NormalsFor(MeshDrawing& drawing, const TerrainMesh& mesh,
                             const TerrainSettings& settings, bool lit, bool smooth) {
    if (!lit || smooth) drawing.faceNormals.Reset();
    if (!lit || !smooth) drawing.pointNormals.Reset();
    if (!lit) return nullptr;
    if (smooth) {
        const bool quads = settings.quadMode != 0 && !IsSimplified(mesh);
        if (drawing.pointNormals.empty() || drawing.pointBuild != mesh.build ||
            drawing.pointQuads != quads) {
            drawing.pointNormals.Reset();
            if (ComputePointNormals(mesh, settings.divisionsX, settings.divisionsZ, quads,
                                    drawing.pointNormals) != WorkResult::Done)
                return nullptr;
            drawing.pointBuild = mesh.build;
            drawing.pointQuads = quads;
        }
        return drawing.pointNormals.data();
    }
    if (drawing.faceNormals.empty() || drawing.faceBuild != mesh.build) {
        drawing.faceNormals.Reset();
        if (ComputeFaceNormals(mesh, drawing.faceNormals) != WorkResult::Done) return nullptr;
        drawing.faceBuild = mesh.build;
    }
    return drawing.faceNormals.data();
}

// The arrays of key's frame; none, the base square alone, when they or a lit
// terrain's normals do not fit in memory.
SceneArrays ArraysFor(const TerrainDocument& document, const TerrainMesh& mesh,
                      const ArraysKey& key, const FaceNormal* normals) {
    if (key.terrain && key.look.shaded && !normals) return SceneArrays{};
    // A terrain drawn in slices makes its corners or sides a slice at a
    // time, as it draws them: kept, they would be made in one go first.
    const std::int32_t polygons =
        key.look.quads && !IsSimplified(mesh) ? mesh.faceCount / 2 : mesh.faceCount;
    const std::size_t maxKept = polygons > slicing.wholeUpTo ? 0 : kMaxKeptBytes;
    try {
        // The flat grid only stands for a terrain: finer than a dense grid
        // may be (a simplified one's divisions) it would only cost memory.
        return key.terrain ? BuildTerrainArrays(mesh, normals, document.settings.divisionsX,
                                                document.settings.divisionsZ, key.look, maxKept)
                           : BuildGridArrays(std::min(document.settings.divisionsX, kMaxDivisions),
                                             std::min(document.settings.divisionsZ, kMaxDivisions),
                                             key.look);
    } catch (const std::bad_alloc&) {
        return SceneArrays{};
    }
}

void DropLightMesh() {
    FreeTerrainMesh(lightMesh);
    lightFor = 0;
    light.Release();
}

// Whether the light mesh stands for the document's terrain now; one left
// from another is dropped.
bool LightMeshFits(const TerrainDocument& document) {
    if (lightMesh.points.empty()) return false;
    if (TerrainShown(document) && lightFor == document.mesh.build) return true;
    DropLightMesh();
    return false;
}

bool Moving() { return gesture.kind != Gesture::Kind::None || wheelTurning; }

// What a frame draws, its arrays made: what it shows and what it is drawn
// from.
struct FramePlan {
    SceneStyle style;
    bool terrain = false;
    bool lighter = false;
    const TerrainMesh* mesh = nullptr;
    MeshDrawing* drawing = nullptr;
    const FaceNormal* normals = nullptr;
    ArraysKey key;
    int width = 0, height = 0;
    std::int32_t parts = 0;
};

FramePlan PlanFrame() {
    const TerrainDocument& document = *shown;
    FramePlan plan;
    SceneStyle& style = plan.style;
    style = {state->shaded, document.settings.quadMode != 0, state->rotationDegrees, camera, false};
    style.smooth = smoothShading;
    const bool terrain = TerrainShown(document);
    const bool lighter = LightMeshFits(document) && Moving();
    const TerrainMesh& mesh = lighter ? lightMesh : document.mesh;
    MeshDrawing& drawing = lighter ? light : full;
    const FaceNormal* normals =
        NormalsFor(drawing, mesh, document.settings, terrain && style.shaded, style.smooth);
    // A simplified terrain's arrays are the same with quads or without: not
    // made again when "Rectangles" changes.
    if (terrain && IsSimplified(mesh)) style.quads = false;
    style.textured = terrain && style.shaded && TextureReady(document);
    ArrayLook look = LookOf(style);
    // In motion the pixels may differ a little: half the lines.
    if (lighter) look.wires = ArrayLook::Wires::EachEdgeOnce;
    const ArraysKey key{terrain,
                        terrain ? mesh.build : 0,
                        normals != nullptr,
                        document.settings.divisionsX,
                        document.settings.divisionsZ,
                        look};
    if (!drawing.built || !(key == drawing.key)) {
        drawing.arrays = SceneArrays{};  // its memory back before the next is made
        drawing.arrays = ArraysFor(document, mesh, key, normals);
        drawing.key = key;
        drawing.built = true;
    }
    plan.terrain = terrain;
    plan.lighter = lighter;
    plan.mesh = &mesh;
    plan.drawing = &drawing;
    plan.normals = normals;
    plan.key = key;
    plan.width = viewWidth;
    plan.height = viewHeight;
    plan.parts = ArrayParts(drawing.arrays);
    return plan;
}

// Whether two plans draw the same pixels.
bool SameFrame(const FramePlan& a, const FramePlan& b) {
    const SceneStyle& s = a.style;
    const SceneStyle& t = b.style;
    return s.shaded == t.shaded && s.quads == t.quads && s.rotationDegrees == t.rotationDegrees &&
           s.camera == t.camera && s.textured == t.textured && s.smooth == t.smooth &&
           a.terrain == b.terrain && a.lighter == b.lighter && a.mesh == b.mesh &&
           a.drawing == b.drawing && a.key == b.key && a.normals == b.normals &&
           a.width == b.width && a.height == b.height && a.parts == b.parts;
}

// Parts first to first + count of the plan's frame into the back buffer.
void DrawSlice(const FramePlan& plan, std::int32_t first, std::int32_t count) {
    const SceneArrays& arrays = plan.drawing->arrays;
    if (first == 0) {
        // The base square is lit by the normal the last frame left: after
        // the light mesh's, the one the full terrain leaves, as if it had
        // been drawn.
        if (lightDrawn && !plan.lighter && arrays.leavesNormal) {
            const FaceNormal& n = arrays.lastNormal;
            glNormal3f(n.x, n.y, n.z);
        }
        lightDrawn = plan.lighter;
    }
    if (plan.terrain) {
        DrawTerrainSlice(*plan.mesh, plan.normals, arrays, plan.style, first, count);
    } else {
        DrawGridSlice(arrays, plan.style, first, count);
    }
}

// The frame drawn a slice a turn of the loop, shown once whole.
struct SlicedFrame {
    bool underway = false;
    std::uint64_t turn = 0;  // a slice set for another turn is dropped
    FramePlan plan;
    std::int32_t done = 0;
    std::int32_t slice = 0;
};
SlicedFrame sliced;
std::uint64_t buildShown = 0;

void ShowFrame(const FramePlan& plan) {
    SwapGlBuffers(*glView);
    buildShown = plan.terrain ? plan.mesh->build : 0;
}

void ContinueFrame(std::uint64_t turn);

void StopFrame() {
    ++sliced.turn;
    sliced.underway = false;
}

// The next slice of the frame underway, paid for within this turn; the
// frame shown once whole, or the next slice set for a later turn.
void DrawNextSlice() {
    using Clock = std::chrono::steady_clock;
    const std::int32_t count = std::min(sliced.slice, sliced.plan.parts - sliced.done);
    const Clock::time_point start = Clock::now();
    DrawSlice(sliced.plan, sliced.done, count);
    glFinish();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sliced.done += count;
    if (sliced.done >= sliced.plan.parts) {
        sliced.underway = false;
        ShowFrame(sliced.plan);
        return;
    }
    sliced.slice = NextSliceParts(slicing, sliced.slice, took);
    const std::uint64_t turn = sliced.turn;
    // The timer rather than CallSoon: the toolkit serves its own events
    // between timers, whereas tasks posted from a task run with it.
    CallAfter(1, [turn] { ContinueFrame(turn); });
}

// Draws the current frame: in one go when it is small (or the light mesh),
// shown at once; otherwise begun, to be drawn over the loop's next turns.
// Whatever was underway is dropped. atOnce: drawn whole and not shown, for
// the caller to show.
FramePlan StartFrame(bool atOnce) {
    StopFrame();
    const FramePlan plan = PlanFrame();
    if (atOnce || plan.lighter || plan.parts <= slicing.wholeUpTo) {
        DrawSlice(plan, 0, plan.parts);
        if (!atOnce) ShowFrame(plan);
        return plan;
    }
    sliced.underway = true;
    sliced.plan = plan;
    sliced.done = 0;
    sliced.slice = std::max(slicing.firstSlice, 1);
    DrawNextSlice();
    return plan;
}

void ContinueFrame(std::uint64_t turn) {
    if (!sliced.underway || turn != sliced.turn || !glView || !shown) return;
    // Changed without a repaint asked: begun again as it is now.
    if (!SameFrame(PlanFrame(), sliced.plan)) {
        StartFrame(false);
        return;
    }
    DrawNextSlice();
}

// The wheel's quiet time begins again; once it passes untouched, the full
// terrain comes back.
void StartQuietTime() {
    wheelTurning = true;
    const std::uint64_t turn = ++wheelTurns;
    CallAfter(kQuietMilliseconds, [turn] {
        if (turn != wheelTurns || !wheelTurning) return;
        wheelTurning = false;
        if (glView && lightDrawn) Repaint(*glView);
    });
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
        StartFrame(false);
    } else if (const auto* key = std::get_if<KeyPressed>(&event)) {
        if (key->key == Key::Home) ShowStartView();
        if (key->key == Key::F) FrameTerrain();
    } else {
        if (std::holds_alternative<WheelTurned>(event)) StartQuietTime();
        ViewPose pose = Pose();
        gesture = Follow(gesture, event, pose, viewHeight);
        if (!(pose == Pose())) {
            Show(pose);
        } else if (lightDrawn && !Moving()) {
            // Released: the full terrain where the mouse left it.
            Repaint(window);
        }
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
    StopFrame();
    buildShown = 0;
    full.Release();
    DropLightMesh();
    wheelTurning = false;
    lightDrawn = false;
    smoothShading = false;
    camera = ViewCamera{};
    gesture = Gesture{};
    look = TerrainLook::Green;
    colourPixels.Reset();
    coloursFor = 0;
    glView = CreateGlWindow(parent, rect, GlViewHandler);
    if (!glView) return Fail(_("Window Creation Error."));
    if (!GlFormatAvailable(kDepthBits)) return Fail(_("Can't Find A Suitable PixelFormat."));
    if (!AttachGlSurface(*glView, kDepthBits)) return Fail(_("Can't Set The PixelFormat."));
    glViewContext = CreateGlContext(*glView);
    if (!glViewContext) return Fail(_("Can't Create A GL Rendering Context."));
    if (!MakeGlCurrent(*glView, *glViewContext)) {
        return Fail(_("Can't Activate The GL Rendering Context."));
    }
    FocusWindow(*glView);
    SetupProjection(rect.width, rect.height);
    if (!InitGlState()) return Fail(_("Initialization Failed."));
    return true;
}

void DestroyGlView() {
    StopFrame();
    // What was made in the context goes with it.
    full.Release();
    DropLightMesh();
    texture = 0;
    textureBuild = 0;
    if (glViewContext) {
        if (!DeleteGlContext(glViewContext)) ShutdownError(_("Release Rendering Context Failed."));
        glViewContext = nullptr;
    }
    // The handle goes whether or not the release worked: the shell keeps
    // addressing the view after a failed creation, and must reach no window.
    if (glView) {
        if (!DestroyWindow(*glView)) ShutdownError(_("Could Not Release hWnd."));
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
    const FramePlan plan = StartFrame(true);
    DrawGlText(*glView, x, y, text, colour);
    ShowFrame(plan);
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
    ShowTerrainLook(on ? TerrainLook::Picture : TerrainLook::Green);
}

void ShowTerrainLook(TerrainLook shownLook) {
    look = shownLook;
    if (glView) Repaint(*glView);
}

void TakeTerrainColours(HeapArray<std::uint8_t> colours, int width, int height,
                        std::uint64_t build) {
    colourPixels = std::move(colours);
    colourWidth = width;
    colourHeight = height;
    coloursFor = build;
    ++coloursTaken;
    if (glView && look == TerrainLook::Colours) Repaint(*glView);
}

void ShowSmoothShading(bool smooth) {
    smoothShading = smooth;
    if (glView) Repaint(*glView);
}

bool HoldsFaceNormals() { return !full.faceNormals.empty(); }

bool PrepareFaceNormals() {
    return shown == nullptr ||
           NormalsFor(full, shown->mesh, shown->settings, true, smoothShading) != nullptr;
}

void TakeFaceNormals(HeapArray<FaceNormal> faceNormals, std::uint64_t build) {
    // Smooth shading lights with point normals; these would only be released.
    if (faceNormals.empty() || smoothShading) return;
    full.faceNormals = std::move(faceNormals);
    full.faceBuild = build;
}

void ReleaseTerrainArrays() {
    full.Release();
    DropLightMesh();
}

void TakeLightMesh(TerrainMesh mesh, std::uint64_t build) {
    if (!shown || !TerrainShown(*shown) || shown->mesh.build != build) return;
    DropLightMesh();
    lightMesh = std::move(mesh);
    lightFor = build;
    if (glView && Moving()) Repaint(*glView);
}

bool HoldsLightMesh() { return !lightMesh.points.empty(); }

bool LightMeshDrawn() { return lightDrawn; }

FrameSlicing DefaultFrameSlicing() {
    return {kWholeFrameParts, kFirstSliceParts, kSliceMilliseconds};
}

void SetFrameSlicing(const FrameSlicing& how) { slicing = how; }

bool FrameUnderway() { return sliced.underway; }

std::uint64_t BuildShown() { return buildShown; }
