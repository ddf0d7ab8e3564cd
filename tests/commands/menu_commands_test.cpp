// The menu commands through the recording fake: what they change in the
// document, what they draw, invalidate and show.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/anim8or_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "platform/scripted.h"
#include "platform/scripted_questions.h"
#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "terrain/terrain_document.h"
#include "tests/commands/program.h"
#include "view/gl_view.h"

namespace fake = platform::fake;
namespace scripted = platform::scripted;
using fake::Call;

namespace {

constexpr unsigned kInformation = platform::MB_OK | platform::MB_ICONINFORMATION;

class MenuCommands : public ProgramTest {};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

TEST_F(MenuCommands, HelpLicenceAndAboutShowTheirBoxes) {
    struct Case {
        int id;
        const char* caption;
    };
    for (Case c : {Case{ID_HELP_HELP, "Aide"}, Case{ID_HELP_LICENCE, "Licence"},
                   Case{ID_HELP_ABOUT, "A propos"}}) {
        scripted::boxes.clear();
        Choose(c.id);
        ASSERT_EQ(scripted::boxes.size(), 1u) << c.caption;
        const scripted::ShownBox& box = scripted::boxes[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_TRUE(box.hasCaption);
        EXPECT_EQ(box.style, kInformation);
        if (c.id == ID_HELP_HELP) {
            EXPECT_EQ(box.text, "Non Disponible!");
        } else if (c.id == ID_HELP_LICENCE) {
            EXPECT_NE(box.text.find("licence MIT"), std::string::npos);
        } else {
            EXPECT_EQ(box.text, AboutText());
        }
    }
    EXPECT_TRUE(DocumentEmpty());
    EXPECT_FALSE(fake::QuitPosted());
}

TEST_F(MenuCommands, AboutTextHasItsElevenLines) {
    const std::string text = AboutText();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 11u) << text;
    EXPECT_EQ(lines[0], "Kelvarion version 0.16");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Programme de génération de paysage");
    EXPECT_EQ(lines[3], "A partir d'une image");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].rfind("Par ", 0), 0u);
    EXPECT_GT(lines[5].size(), 4u);
    EXPECT_EQ(lines[6].rfind("Site Web:  ", 0), 0u);
    EXPECT_NE(lines[6][11], ' ');
    EXPECT_EQ(lines[7].rfind("E-mail:       ", 0), 0u);
    EXPECT_NE(lines[7][14], ' ');
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Remerciement:");
    const std::string& credit = lines[10];
    const std::size_t open = credit.find(" (");
    ASSERT_NE(open, std::string::npos) << credit;
    EXPECT_GT(open, 0u);
    EXPECT_EQ(credit.back(), ')');
}

TEST_F(MenuCommands, QuitPostsTheQuitMessage) {
    Choose(ID_FILE_QUIT);
    EXPECT_TRUE(fake::QuitPosted());
    EXPECT_EQ(fake::QuitCode(), 0);
}

TEST_F(MenuCommands, OpenCancelledChangesNothingButRepaintsTheView) {
    document.divisionsX = 7;
    AnswerCancel();
    Choose(ID_FILE_OPEN_IMAGE);
    ASSERT_EQ(scripted::dialogCalls.size(), 1u);
    EXPECT_FALSE(scripted::dialogCalls[0].save);
    EXPECT_TRUE(DocumentEmpty());
    EXPECT_EQ(document.divisionsX, 7);
    EXPECT_TRUE(fake::Calls(Call::TextOut, "OpenGL").empty()) << "no busy text";
    const auto invalidations = CallsFor(Call::InvalidateRect, glView);
    ASSERT_EQ(invalidations.size(), 1u);
    EXPECT_EQ(invalidations[0].value, 0);
    EXPECT_EQ(CallsFor(Call::UpdateWindow, glView).size(), 1u);
    EXPECT_TRUE(CallsFor(Call::InvalidateRect, previewPanel).empty());
    EXPECT_TRUE(scripted::boxes.empty());
}

TEST_F(MenuCommands, OpenDrawsTheBusyTextThenThePreviewThenTheTerrain) {
    const auto picture = HalfWhitePicture();
    OpenPicture(picture);
    ASSERT_EQ(document.terrainLoaded, 1);
    EXPECT_EQ(document.mesh.pointCount, 121);
    EXPECT_EQ(document.mesh.faceCount, 200);
    EXPECT_EQ(document.mesh.normals, nullptr);
    EXPECT_FLOAT_EQ(HighestPoint(), 10.0f);
    EXPECT_EQ(imagePath, picture.string());
    EXPECT_TRUE(scripted::boxes.empty());

    const auto busy = CallsFor(Call::TextOut, glView);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].text, "Veuillez patienter...");
    EXPECT_EQ(busy[0].value, 21);
    EXPECT_EQ(busy[0].rect.x, 10);
    EXPECT_EQ(busy[0].rect.y, 10);
    EXPECT_EQ(busy[0].colour, platform::Rgb(255, 255, 255));
    EXPECT_TRUE(busy[0].transparent);
    EXPECT_EQ(CallsFor(Call::GetDC, glView).size(), CallsFor(Call::ReleaseDC, glView).size());

    // The preview is drawn at once, stretched over 192 x 192, from a device
    // context of its own; the panel is not invalidated.
    const auto drawn = CallsFor(Call::DrawPixelsStretched, previewPanel);
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect.x, 0);
    EXPECT_EQ(drawn[0].rect.y, 0);
    EXPECT_EQ(drawn[0].rect.width, 192);
    EXPECT_EQ(drawn[0].rect.height, 192);
    EXPECT_EQ(drawn[0].source.width, 4);
    EXPECT_EQ(drawn[0].source.height, 2);
    EXPECT_TRUE(CallsFor(Call::InvalidateRect, previewPanel).empty());

    const int busyAt = FirstIndex(Call::TextOut, glView);
    const int previewAt = FirstIndex(Call::DrawPixelsStretched, previewPanel);
    const int invalidateAt = FirstIndex(Call::InvalidateRect, glView);
    const int updateAt = FirstIndex(Call::UpdateWindow, glView);
    EXPECT_LT(busyAt, previewAt);
    EXPECT_LT(previewAt, invalidateAt);
    EXPECT_LT(invalidateAt, updateAt);
    EXPECT_EQ(CallsFor(Call::InvalidateRect, glView)[0].value, 0);
    // UpdateWindow painted the view at once.
    const auto paints = CallsFor(Call::Paint, glView);
    ASSERT_FALSE(paints.empty());
    EXPECT_GT(FirstIndex(Call::Paint, glView), updateAt);
}

TEST_F(MenuCommands, OpenUsesTheAppliedSettingsNotTheTypedOnes) {
    PressUpdate("3", "4", "2");
    fake::Type(heightEdit, "50");
    fake::Type(divisionsXEdit, "30");
    OpenPicture(HalfWhitePicture());
    ASSERT_EQ(document.terrainLoaded, 1);
    EXPECT_EQ(document.mesh.pointCount, 5 * 3);
    EXPECT_EQ(document.mesh.faceCount, 16);
    EXPECT_FLOAT_EQ(HighestPoint(), 3.0f);
}

TEST_F(MenuCommands, OpenInLitModeComputesTheNormals) {
    fake::Click(gridCheckBox);
    ASSERT_EQ(document.shadedMode, 1);
    EXPECT_EQ(document.mesh.normals, nullptr);
    OpenPicture(HalfWhitePicture());
    ASSERT_EQ(document.terrainLoaded, 1);
    EXPECT_NE(document.mesh.normals, nullptr);
}

TEST_F(MenuCommands, AFailingOpenShowsOneMessageAndLeavesTheDocumentEmpty) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file at all
    };
    for (Case c : {Case{"missing.bmp", nullptr}, Case{"empty.bmp", ""},
                   Case{"text.bmp", "not a picture at all\n"}}) {
        SCOPED_TRACE(c.name);
        if (c.bytes) WriteFile(Temp(c.name), c.bytes);
        for (bool loadedBefore : {false, true}) {
            if (loadedBefore) OpenPicture(HalfWhitePicture());
            ASSERT_EQ(document.terrainLoaded, loadedBefore ? 1 : 0);
            fake::ClearLog();
            OpenPicture(Temp(c.name));
            // The loader's own message, once: the second load is not tried.
            EXPECT_EQ(scripted::boxes.size(), 1u);
            EXPECT_TRUE(DocumentEmpty());
            const auto erased = CallsFor(Call::InvalidateRect, previewPanel);
            ASSERT_EQ(erased.size(), 1u);
            EXPECT_EQ(erased[0].value, 1);
            EXPECT_EQ(CallsFor(Call::UpdateWindow, glView).size(), 1u);
            scripted::boxes.clear();
        }
    }
}

TEST_F(MenuCommands, ASecondPictureReplacesTheFirst) {
    const auto dark = UniformPicture("dark.bmp", 0);
    const auto light = UniformPicture("light.bmp", 255);
    for (int shaded : {0, 1}) {
        SCOPED_TRACE(shaded);
        if (shaded) fake::Click(gridCheckBox);
        OpenPicture(dark);
        ASSERT_EQ(document.terrainLoaded, 1);
        EXPECT_FLOAT_EQ(HighestPoint(), 0.0f);
        OpenPicture(light);
        ASSERT_EQ(document.terrainLoaded, 1);
        EXPECT_FLOAT_EQ(HighestPoint(), 10.0f);
        EXPECT_EQ(document.mesh.normals != nullptr, shaded == 1);
        // The dialog opened with the first picture's full path.
        ASSERT_GE(scripted::dialogCalls.size(), 2u);
        EXPECT_EQ(scripted::dialogCalls.back().initialPath, dark.string());
        EXPECT_EQ(imagePath, light.string());
        scripted::dialogCalls.clear();
    }
    EXPECT_TRUE(scripted::boxes.empty());
}

TEST_F(MenuCommands, NewReleasesEverythingInBothModes) {
    for (int shaded : {0, 1}) {
        SCOPED_TRACE(shaded);
        if (shaded) fake::Click(gridCheckBox);
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(document.terrainLoaded, 1);
        ASSERT_EQ(document.mesh.normals != nullptr, shaded == 1);
        fake::Click(rotationButton);
        fake::Click(quadsCheckBox);
        const float rotation = document.rotationDegrees;
        fake::ClearLog();
        Choose(ID_FILE_NEW);
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_EQ(document.shadedMode, shaded);
        EXPECT_EQ(document.quadMode, 1);
        EXPECT_EQ(document.rotationDegrees, rotation);
        EXPECT_EQ(document.maxHeight, 10.0);
        EXPECT_EQ(document.divisionsX, 10);
        const auto view = CallsFor(Call::InvalidateRect, glView);
        const auto preview = CallsFor(Call::InvalidateRect, previewPanel);
        ASSERT_EQ(view.size(), 1u);
        ASSERT_EQ(preview.size(), 1u);
        EXPECT_EQ(view[0].value, 0);
        EXPECT_EQ(preview[0].value, 1);
        EXPECT_LT(FirstIndex(Call::InvalidateRect, glView),
                  FirstIndex(Call::InvalidateRect, previewPanel));
        fake::Click(quadsCheckBox);
    }
}

TEST_F(MenuCommands, NewWithNothingLoadedOnlyRepaints) {
    Choose(ID_FILE_NEW);
    EXPECT_TRUE(DocumentEmpty());
    EXPECT_EQ(CallsFor(Call::InvalidateRect, glView).size(), 1u);
    EXPECT_EQ(CallsFor(Call::InvalidateRect, previewPanel).size(), 1u);
    EXPECT_TRUE(scripted::boxes.empty());
}

struct ExportCase {
    int id;
    int (*writer)(std::string& path);
    const char* extension;
};

const ExportCase kExports[] = {
    {ID_FILE_EXPORT_ANIM8OR, ExportAnim8or, ".an8"},
    {ID_FILE_EXPORT_VIDEOSCAPE, ExportVideoscape, ".obj"},
    {ID_FILE_EXPORT_WAVEFRONT, ExportWavefront, ".obj"},
};

TEST_F(MenuCommands, ExportWithNothingLoadedSaysSoAndOpensNoDialog) {
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.id);
        scripted::boxes.clear();
        fake::ClearLog();
        Answer(Temp("never"));
        Choose(c.id);
        ASSERT_EQ(scripted::boxes.size(), 1u);
        EXPECT_EQ(scripted::boxes[0].text, "Il n'y a rien à exporter");
        EXPECT_EQ(scripted::boxes[0].caption, "Info");
        EXPECT_EQ(scripted::boxes[0].style, kInformation);
        EXPECT_EQ(scripted::boxes[0].owner, nullptr);
        EXPECT_TRUE(scripted::dialogCalls.empty());
        EXPECT_EQ(CallsFor(Call::InvalidateRect, glView).size(), 1u);
        EXPECT_EQ(CallsFor(Call::UpdateWindow, glView).size(), 0u);
        scripted::dialogAnswers.clear();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(MenuCommands, ExportWritesWhatTheWriterWritesUnderTheCompletedName) {
    OpenPicture(HalfWhitePicture());
    fake::Click(quadsCheckBox);
    ASSERT_EQ(document.terrainLoaded, 1);
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.id);
        std::string reference = Temp("reference").string() + c.extension;
        ASSERT_EQ(c.writer(reference), 1);
        const std::string typed = Temp("terrain-" + std::to_string(c.id)).string();
        Answer(typed);
        fake::ClearLog();
        Choose(c.id);
        EXPECT_EQ(document.terrainLoaded, 1);
        EXPECT_TRUE(scripted::boxes.empty());
        EXPECT_EQ(exportPath, typed + c.extension);
        EXPECT_EQ(ReadFile(exportPath), ReadFile(reference));
        EXPECT_FALSE(std::filesystem::exists(typed));
        ASSERT_FALSE(scripted::dialogCalls.empty());
        EXPECT_TRUE(scripted::dialogCalls.back().save);
        EXPECT_TRUE(fake::Calls(Call::TextOut, "OpenGL").empty()) << "no busy text";
        const auto view = CallsFor(Call::InvalidateRect, glView);
        ASSERT_EQ(view.size(), 1u);
        EXPECT_EQ(view[0].value, 0);
    }
}

TEST_F(MenuCommands, ExportCancelledWritesNothing) {
    OpenPicture(HalfWhitePicture());
    const float* points = &document.mesh.points[0].x;
    for (const ExportCase& c : kExports) {
        AnswerCancel();
        fake::ClearLog();
        Choose(c.id);
        EXPECT_EQ(document.terrainLoaded, 1);
        EXPECT_EQ(&document.mesh.points[0].x, points);
        EXPECT_EQ(CallsFor(Call::InvalidateRect, glView).size(), 1u);
    }
    EXPECT_TRUE(scripted::boxes.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// While a box of the work is open the terrain is not there to be drawn.
int loadedWhileBoxOpen = -1;
void NoteLoaded(const scripted::ShownBox&) { loadedWhileBoxOpen = document.terrainLoaded; }

TEST_F(MenuCommands, AFailingWriterIsReportedWithTheFileName) {
    OpenPicture(HalfWhitePicture());
    const std::string typed = (folder / "no such folder" / "terrain").string();
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.id);
        scripted::boxes.clear();
        loadedWhileBoxOpen = -1;
        scripted::whileBoxOpen = NoteLoaded;
        Answer(typed);
        Choose(c.id);
        ASSERT_EQ(scripted::boxes.size(), 1u);
        const scripted::ShownBox& box = scripted::boxes[0];
        EXPECT_NE(box.text.find("Impossible d'écrire le fichier"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(typed + c.extension), std::string::npos) << box.text;
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(loadedWhileBoxOpen, 0);
        EXPECT_EQ(document.terrainLoaded, 1);
        EXPECT_NE(document.mesh.points, nullptr);
    }
}

TEST_F(MenuCommands, ReplacingAFileNamedOnlyByTheExtensionIsAskedFirst) {
    OpenPicture(HalfWhitePicture());
    const std::string typed = Temp("terrain").string();
    const std::string completed = typed + ".obj";
    struct Case {
        int answer;
        bool replaced;
    };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.answer);
        WriteFile(completed, "old");
        scripted::boxes.clear();
        scripted::questionAnswers.push_back(c.answer);
        Answer(typed);
        Choose(ID_FILE_EXPORT_WAVEFRONT);
        ASSERT_EQ(scripted::boxes.size(), 1u);
        EXPECT_EQ(scripted::boxes[0].style, platform::MB_YESNO | platform::MB_ICONQUESTION);
        EXPECT_NE(scripted::boxes[0].text.find(completed), std::string::npos);
        EXPECT_EQ(ReadFile(completed) != "old", c.replaced);
        EXPECT_EQ(document.terrainLoaded, 1);
    }
    // A name the Save dialog itself asked about is not asked about again.
    WriteFile(completed, "old");
    scripted::boxes.clear();
    Answer(completed);
    Choose(ID_FILE_EXPORT_VIDEOSCAPE);
    EXPECT_TRUE(scripted::boxes.empty());
    EXPECT_EQ(ReadFile(completed).rfind("3DG1", 0), 0u);
}

}  // namespace
