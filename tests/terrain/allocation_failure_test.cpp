// Allocations that fail: each case runs in a child process whose address
// space may grow only a little, so that the big allocation is refused.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "tests/support/sanitizers.h"
#include "tests/terrain/pixel_tables.h"

namespace {

// Exit status of check() run in a child that may map at most headroom bytes more.
int ExitStatusWithLimitedMemory(std::size_t headroom, const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        unsigned long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit address_space = {limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &address_space) != 0) {
            _exit(100);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

class AllocationFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kSanitized) {
            GTEST_SKIP()
                << "the address sanitizer reserves the address space that the limit counts";
        }
    }
};

TEST_F(AllocationFailureTest, MapThatCannotBeAllocatedLeavesNoMap) {
    EXPECT_EQ(ExitStatusWithLimitedMemory(
                  64 * kMiB,
                  [] {
                      const std::uint8_t pixel[4] = {255, 255, 255, 255};
                      BrightnessMap small;
                      if (ComputeBrightnessMap(pixel, 1, 1, small) != WorkResult::Done) return 1;
                      // 16000 x 16000 doubles: 2 GB. The pixels are never read.
                      BrightnessMap map;
                      if (ComputeBrightnessMap(pixel, 16000, 16000, map) != WorkResult::NoMemory)
                          return 2;
                      if (map.values != nullptr) return 3;
                      // What the window and the converter do next: the build refuses it.
                      TerrainMesh mesh;
                      if (BuildTerrainMesh(map, 2, 2, 10.0, mesh) == WorkResult::Done) return 4;
                      return mesh.points == nullptr && mesh.faces == nullptr ? 0 : 5;
                  }),
              0);
}

TEST_F(AllocationFailureTest, MeshThatCannotBeAllocatedLeavesNoArrays) {
    EXPECT_EQ(ExitStatusWithLimitedMemory(
                  64 * kMiB,
                  [] {
                      BrightnessMap map = MapOfColours(4, 4, {});
                      TerrainMesh mesh;
                      // 4097 x 4097 points and 2 x 4096 x 4096 faces: 600 MB.
                      if (BuildTerrainMesh(map, kMaxDivisions, kMaxDivisions, 10.0, mesh) !=
                          WorkResult::NoMemory)
                          return 1;
                      if (mesh.points != nullptr || mesh.faces != nullptr) return 2;
                      // The map is the caller's, and still whole.
                      return map.values != nullptr && SampleBrightness(map, 3, 3) == 0.0 ? 0 : 3;
                  }),
              0);
}

TEST_F(AllocationFailureTest, NormalsThatCannotBeAllocatedAreAbsent) {
    EXPECT_EQ(ExitStatusWithLimitedMemory(64 * kMiB,
                                          [] {
                                              // Only the count matters: the array is refused before
                                              // any face is read.
                                              TerrainMesh mesh;
                                              mesh.faceCount = 100'000'000;
                                              HeapArray<FaceNormal> normals;
                                              if (ComputeFaceNormals(mesh, normals) !=
                                                  WorkResult::NoMemory)
                                                  return 1;
                                              return normals.empty() ? 0 : 2;
                                          }),
              0);
}

}  // namespace
