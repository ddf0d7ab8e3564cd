// Every format's writer tells its phase as it writes and stops when asked:
// a stopped write leaves no new file and an existing target as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/gltf_export.h"
#include "tests/export/export_test_support.h"

namespace {

// Drives WriteTerrain over the formats in ExportFormats() with a WorkProgress whose callback
// either asks for a stop or records each report. SetUp builds one terrain into the fixture and
// points the shared input at its mesh, so terrain must stay alive and unmoved while input is used.
// The stop tests compare the folder's entries and bytes with what stood there before the write;
// the last test checks the reported phases and fractions. The rounds of a test share one folder,
// so each round removes its files before the next begins.
class WriteProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::uint32_t> colours(64);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = static_cast<std::uint32_t>(i * 0x030507);
        }
        // Several chunks of points and faces, so that a stop falls between two.
        ASSERT_NO_FATAL_FAILURE(terrain.Build(8, 8, colours, 128, 96, 10.0));
        input.mesh = &terrain.mesh;
        input.divisionsX = 128;
        input.divisionsZ = 96;
    }

    BuiltTerrain terrain;
    TerrainExport input;
    ScratchFolder folder;
};

struct StopCase {
    const char* what;
    bool existing;       // a target there before
    bool beforeAnyByte;  // asked before the writer begins, else once it has told some
};

constexpr StopCase kStops[] = {
    {"new file, stopped while written", false, false},
    {"existing file, stopped while written", true, false},
    {"existing file, stopped at once", true, true},
};

TEST_F(WriteProgressTest, StoppedWriteLeavesNoNewFileAndTheOldOneAsItWas) {
    // 5013 bytes, compared whole later, so a target that was cut short or partly overwritten shows
    // up.
    const std::string old = std::string(5000, 'o') + "the old file\n";
    for (const ExportFormatInfo& format : ExportFormats()) {
        for (const StopCase& c : kStops) {
            SCOPED_TRACE(std::string(format.name) + ", " + c.what);
            const std::string target = folder.File(std::string("terrain") + format.extension);
            if (c.existing) WriteWholeFile(target, old);
            // The callback must reach the very object it is passed to, so it holds this pointer by
            // reference. It has to be set before WriteTerrain runs, or the first fraction inside
            // (0, 1) would dereference null.
            WorkProgress* self = nullptr;
            WorkProgress progress([&self](const std::string&, double fraction) {
                // The bounds are strict: a report of 0 or 1 asks for nothing, so the stop comes
                // when some but not all of the work is told.
                if (fraction > 0.0 && fraction < 1.0) self->RequestStop();
            });
            self = &progress;
            if (c.beforeAnyByte) progress.RequestStop();
            std::string path = target;
            const WriteResult result = WriteTerrain(format.format, input, path, &progress);
            // A stop is an outcome of its own: it does not count as a failure and carries no
            // reason text.
            EXPECT_TRUE(result.Stopped());
            EXPECT_FALSE(result.Failed());
            EXPECT_EQ(result.Reason(), "");
            EXPECT_EQ(path, target);
            if (c.existing) {
                EXPECT_EQ(ReadWholeFile(target), old);
                // The whole listing is compared, so a leftover working file under any other name
                // fails too.
                EXPECT_EQ(folder.Entries(),
                          std::vector<std::string>{"terrain" + std::string(format.extension)});
            } else {
                EXPECT_TRUE(folder.Entries().empty());
            }
            // After a stopped new file there is nothing to remove; the call then returns false and
            // does not throw.
            std::filesystem::remove(target);
        }
    }
}

// A coloured Wavefront file's .mtl and .png are new files too, written
// before the .obj and put in place only after it.
TEST_F(WriteProgressTest, StoppedTexturedWavefrontLeavesNoneOfItsFilesNew) {
    const std::string old = "the old file\n";
    const std::string png = "\x89PNG not decoded here";
    GltfTexture texture;
    // texture points into png and input points at texture, so both locals must outlive the last
    // WriteTerrain below.
    texture.bytes = reinterpret_cast<const std::uint8_t*>(png.data());
    texture.size = png.size();
    input.texture = &texture;
    input.samplesX = 8;
    input.samplesZ = 8;
    // Vectors compare element by element, so the names must stand in the order in which
    // folder.Entries() lists them.
    const std::vector<std::string> names = {"terrain.mtl", "terrain.obj", "terrain.png"};
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.what);
        if (c.existing) {
            for (const std::string& name : names)
                WriteWholeFile(folder.File(name), old);
        }
        WorkProgress* self = nullptr;
        WorkProgress progress([&self](const std::string&, double fraction) {
            if (fraction > 0.0 && fraction < 1.0) self->RequestStop();
        });
        self = &progress;
        if (c.beforeAnyByte) progress.RequestStop();
        std::string path = folder.File("terrain.obj");
        EXPECT_TRUE(WriteTerrain(ExportFormat::Wavefront, input, path, &progress).Stopped());
        EXPECT_EQ(folder.Entries(), c.existing ? names : std::vector<std::string>{});
        // With no files there before, the listing is empty and this loop checks nothing; the line
        // above covers that case.
        for (const std::string& name : folder.Entries())
            EXPECT_EQ(ReadWholeFile(folder.File(name)), old);
        for (const std::string& name : names)
            std::filesystem::remove(folder.File(name));
    }
    // The same input written to its end, with no progress object, does make all three files. The
    // empty folder after a stop is therefore due to the stop and not to the input.
    std::string path = folder.File("terrain.obj");
    ASSERT_TRUE(WriteTerrain(ExportFormat::Wavefront, input, path, nullptr).Ok());
    EXPECT_EQ(folder.Entries(), names);
    EXPECT_EQ(ReadWholeFile(folder.File("terrain.png")), png);
}

TEST_F(WriteProgressTest, PhaseNamesTheFileAndItsFractionRisesToOne) {
    for (const ExportFormatInfo& format : ExportFormats()) {
        SCOPED_TRACE(format.name);
        std::vector<std::string> phases;
        std::vector<double> fractions;
        // Reports are stored and compared afterwards, because path gets its extension only inside
        // WriteTerrain.
        WorkProgress progress([&](const std::string& phase, double fraction) {
            phases.push_back(phase);
            fractions.push_back(fraction);
        });
        // The phase names the path as the naming rule completed it.
        std::string path = folder.File("rising");
        ASSERT_TRUE(WriteTerrain(format.format, input, path, &progress));
        EXPECT_EQ(path, folder.File(std::string("rising") + format.extension));
        // Fatal, because front(), back() and the index size() - 2 below rely on these entries
        // being there.
        ASSERT_GE(fractions.size(), 3u) << "told only its start and end";
        for (const std::string& phase : phases)
            EXPECT_EQ(phase, "Écriture de « " + path + " »");
        EXPECT_EQ(fractions.front(), 0.0);
        EXPECT_EQ(fractions.back(), 1.0);
        for (std::size_t i = 1; i < fractions.size(); ++i) {
            EXPECT_GE(fractions[i], fractions[i - 1]) << "at report " << i;
        }
        // Fractions such as 0, 0, 1 would pass the checks above; the last report but one must
        // already be over 0.
        EXPECT_GT(fractions[fractions.size() - 2], 0.0) << "no fraction between 0 and 1";
        std::filesystem::remove(path);
    }
}

}  // namespace
