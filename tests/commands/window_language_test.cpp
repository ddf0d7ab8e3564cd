// The window in the user's language: its panel, a refusal and a box of a
// command, in French as they always were and in English.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "shell/shell_work.h"
#include "terrain/printable_text.h"
#include "tests/commands/program.h"
#include "tests/support/language.h"

namespace {

// Runs the same steps once with no language override and once under "en", comparing what the user
// reads with the texts listed for that language. Each pass restarts the program, then checks the
// panel's labels, asks for an export with nothing open, and types levels that must be refused. The
// box texts are read from doubles::boxes, which is cleared before each provoking action, so that
// the count of 1 and index 0 belong to that action.
class WindowLanguage : public ProgramTest {};

struct LanguageCase {
    const char* language;  // null: the French of every other test
    const char* updateLabel;
    std::vector<std::string> colourLabels;
    const char* refusalCaption;
    std::string bandsRefusal;  // before the levels typed, quoted, and after
    std::string bandsRefusalEnd;
    const char* nothingToExport;
    const char* infoCaption;
};

TEST_F(WindowLanguage, ThePanelARefusalAndACommandsBoxSpeakTheUsersLanguage) {
    const LanguageCase cases[] = {
        {nullptr,
         "Mise à jour",
         {"Vert", "Image", "Hauteur", "Ombrage", "Hauteur et ombrage"},
         "Mise à jour",
         "Bandes : ",
         " est refusé ; les niveaux doivent aller en croissant.\n"
         "Les paramètres précédents sont conservés.",
         "Il n'y a rien à exporter",
         "Info"},
        {"en",
         "Update",
         {"Green", "Picture", "Height", "Hillshade", "Height and hillshade"},
         "Update",
         "Bands: ",
         " is refused; the levels must increase.\nThe previous settings are kept.",
         "There is nothing to export",
         "Info"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "fr");
        // Lives for one pass of the loop, so that the language of one case is gone before the next
        // begins; for the null case it stays empty.
        std::optional<test_support::ScopedLanguage> language;
        if (c.language) language.emplace(c.language);
        // Follows the choice of language, so that the program starts under it.
        Restart();
        Run([&] {
            ASSERT_NE(shell.panel.updateButton, nullptr);
            EXPECT_EQ(shell.panel.updateButton->text, c.updateLabel);
            ASSERT_NE(shell.panel.colourChoice, nullptr);
            EXPECT_EQ(shell.panel.colourChoice->choices, c.colourLabels);
            // The ramps keep the names the converter takes.
            EXPECT_EQ(shell.panel.rampChoice->choices.front(), "land");

            doubles::boxes.clear();
            Choose(ID_FILE_EXPORT_STL);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text, c.nothingToExport);
            EXPECT_EQ(doubles::boxes[0].caption, c.infoCaption);

            OpenPicture(HalfWhitePicture());
            // The levels are typed once the work of opening the picture has ended.
            while (WorkRunning(shell))
                Settle();
            doubles::boxes.clear();
            // 0,3 is below 0,6, so the levels fall. The refusal must quote the typed text
            // unchanged between its two halves.
            doubles::Type(*shell.panel.bandsField, "0,6;0,3");
            Press(shell.panel.updateButton);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].caption, c.refusalCaption);
            EXPECT_EQ(doubles::boxes[0].text,
                      c.bandsRefusal + Quoted("0,6;0,3") + c.bandsRefusalEnd);
        });
    }
}

}  // namespace
