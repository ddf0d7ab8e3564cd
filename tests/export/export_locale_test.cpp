// Exported numbers do not follow the process locale: under a French one,
// printf would write commas.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/anim8or_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/terrain_document.h"
#include "tests/export/export_test_support.h"

namespace {

// The system's French locale, else the one the build made for this suite.
bool UseFrenchLocale() {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr) {
        return true;
    }
    setenv("LOCPATH", KELVARION_BINARY_DIR "/locale", 1);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr) {
        return true;
    }
    unsetenv("LOCPATH");
    return false;
}

class ExportLocaleTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    BuiltTerrain terrain;
    ScratchFolder folder;
};

TEST_F(ExportLocaleTest, NumbersKeepTheirPointUnderAFrenchLocale) {
    // Heights with decimals: a grey of sum 100 under a height of 7.25.
    ASSERT_NO_FATAL_FAILURE(terrain.Build(2, 2, {0x212122, 0, 0, 0}, 1, 1, 7.25));
    std::vector<std::string> expected;
    for (auto writer : {ExportAnim8or, ExportVideoscape, ExportWavefront}) {
        std::string path = folder.File("c-locale");
        ASSERT_TRUE(writer(terrain.mesh, false, path, nullptr));
        expected.push_back(ReadWholeFile(path));
    }
    ASSERT_NE(expected[2].find("v -50.000000 0.947712 -50.000000\r\n"), std::string::npos);

    if (!UseFrenchLocale()) {
        GTEST_SKIP()
            << "no French locale: neither fr_FR.UTF-8 on the system nor one made by localedef";
    }
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", 0.5);
    ASSERT_STREQ(printed, "0,500000") << "the French locale is not in force";
    int i = 0;
    for (auto writer : {ExportAnim8or, ExportVideoscape, ExportWavefront}) {
        std::string path = folder.File("fr-locale");
        ASSERT_TRUE(writer(terrain.mesh, false, path, nullptr));
        EXPECT_EQ(ReadWholeFile(path), expected[i]) << "writer " << i;
        ++i;
    }
}

}  // namespace
