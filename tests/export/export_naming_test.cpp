/*
 * Checks that completing a chosen file name adds the extension at most once, and that the test for
 * an extension agrees with it. Both functions run over one table of names: the name must come out
 * as listed, and the extension must count as present just where the listed name equals the chosen
 * one.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/export_naming.h"

namespace {

TEST(ExportNamingTest, ExtensionIsAppendedUnlessTheNameEndsWithItInAnyCase) {
    const struct {
        const char* chosen;
        const char* extension;
        const char* written;
    } cases[] = {
        {"terrain", ".an8", "terrain.an8"},
        {"terrain.an8", ".an8", "terrain.an8"},
        {"terrain.AN8", ".an8", "terrain.AN8"},
        {"D:\\old.data\\an8", ".an8", "D:\\old.data\\an8.an8"},
        {"old.data/an8", ".an8", "old.data/an8.an8"},
        {"terrain.an8", ".obj", "terrain.an8.obj"},
        {"D:\\3d.old\\objects\\hill", ".obj", "D:\\3d.old\\objects\\hill.obj"},
        {"terrain.obj", ".obj", "terrain.obj"},
        {"/home/o/b/j/hill.", ".obj", "/home/o/b/j/hill..obj"},
        {"/tmp/a.o/b/j", ".obj", "/tmp/a.o/b/j.obj"},
        {"", ".obj", ".obj"},
        {"obj", ".obj", "obj.obj"},
        {"terrain.OBJ", ".obj", "terrain.OBJ"},
        {"terrain.obj.bak", ".obj", "terrain.obj.bak.obj"},
        {"mt.st_helens", ".stl", "mt.st_helens.stl"},
        {"Model.Stl", ".stl", "Model.Stl"},
        {"carte.3MF", ".3mf", "carte.3MF"},
    };
    for (const auto& c : cases) {
        std::string path = c.chosen;
        // The expected answer follows from the table: terrain.AN8 comes back unchanged, so .an8
        // counts as present, while terrain.an8 grows to terrain.an8.obj, so .obj does not.
        const bool expected = std::string(c.chosen) == c.written;
        EXPECT_EQ(HasExtension(c.extension, c.chosen), expected) << c.chosen << " " << c.extension;
        ApplyExportName(path, c.extension);
        EXPECT_EQ(path, c.written) << c.chosen << " " << c.extension;
    }
}

TEST(ExportNamingTest, EmptyExtensionIsAlwaysPresent) {
    EXPECT_TRUE(HasExtension("", ""));
    EXPECT_TRUE(HasExtension("", "terrain"));
    std::string path = "terrain";
    ApplyExportName(path, "");
    EXPECT_EQ(path, "terrain");
}

}  // namespace
