// Under a French locale, where the C library reads and writes "2,5", the
// fields read and the exports write what they do under the C locale.
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/commands/program.h"

namespace {

// The system's French locale, else the one the build makes for the export
// suite; false when neither is there.
bool UseFrenchLocale() {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8")) return true;
    setenv("LOCPATH", KELVARION_BINARY_DIR "/locale", 1);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8")) return true;
    unsetenv("LOCPATH");
    return false;
}

struct BackToTheCLocale {
    ~BackToTheCLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

class FrenchLocale : public ProgramTest {};

TEST_F(FrenchLocale, FieldsAndExportsAreTheSameAsUnderTheCLocale) {
    BackToTheCLocale restore;
    const auto picture = HalfWhitePicture();
    const std::vector<std::string> expected = ReferenceExports(picture, false);
    ASSERT_NE(expected[0].find('.'), std::string::npos) << "no decimal point to get wrong";
    if (!UseFrenchLocale()) {
        GTEST_SKIP() << "no French locale: neither fr_FR.UTF-8 nor one made by the build";
    }
    ASSERT_EQ(std::atof("2.5"), 2.0) << "the French locale is not in force";
    Run([&] {
        PressUpdate("2.5", "12", "3");
        EXPECT_EQ(shell.document.settings.maxHeight, 2.5);
        EXPECT_EQ(shell.document.settings.divisionsX, 12);
        EXPECT_EQ(shell.document.settings.divisionsZ, 3);
        PressUpdate("10", "10", "10");
        OpenPicture(picture);
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        for (std::size_t i = 0; i < std::size(kExports); ++i) {
            SCOPED_TRACE(kExports[i].id);
            const std::string typed = Temp("terrain-" + std::to_string(i)).string();
            Answer(typed);
            Choose(kExports[i].id);
            if (kExports[i].sameBytesEachTime) {
                EXPECT_EQ(ReadFile(typed + kExports[i].extension), expected[i]);
            }
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

}  // namespace
