/*
 * Makes a simplified mesh of the current terrain on at most one background thread, kept in maker
 * with the stop flag it shares, and posts the result to the window's thread with its build number.
 */
#include "shell/light_mesh_maker.h"

#include <memory>
#include <system_error>
#include <thread>

#include "platform/window_system.h"
#include "terrain/light_mesh.h"
#include "terrain/terrain_build.h"
#include "view/gl_view.h"

namespace {

struct Maker {
    std::thread thread;
    std::shared_ptr<WorkProgress> progress;
};

Maker maker;

}  // namespace

void StartLightMesh(const TerrainDocument& document) {
    StopLightMesh();
    if (!NeedsLightMesh(document.mesh)) return;
    const BrightnessMap* map = &document.picture.brightness;
    const TerrainRecipe recipe = SettingsRecipe(document.settings, document.picture);
    // The recipe and the build number are copied into the thread, which then reads nothing of the
    // document but the map.
    const std::uint64_t build = document.mesh.build;
    auto progress = std::make_shared<WorkProgress>();
    try {
        maker.thread = std::thread([map, recipe, build, progress] {
            auto light = std::make_shared<TerrainMesh>();
            if (MakeLightMesh(*map, recipe, kLightMeshTriangles, *light, progress.get()) !=
                    WorkResult::Done ||
                progress->StopRequested())
                return;
            platform::CallSoon([light, build] { TakeLightMesh(std::move(*light), build); });
        });
    } catch (const std::system_error&) {
        return;
    }
    maker.progress = progress;
}

void StopLightMesh() {
    if (maker.progress) maker.progress->RequestStop();
    if (maker.thread.joinable()) maker.thread.join();
    // Only after the join: assigning over a std::thread that is still joinable calls
    // std::terminate.
    maker = Maker{};
}
