// The Open and Save dialogs: their file types, and what each opening starts
// from after the one before.
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"

using namespace platform;
using Filters = std::vector<std::pair<std::string, std::string>>;

namespace {

// Compared as a whole, so labels and order both count. The filter numbers in the tests below are
// zero-based positions in this list: 3 is "Fichiers STL (*.stl)". An entry inserted in the middle
// shifts the numbers after it.
const Filters kExportFilters{
    {"Tous les fichiers (*.*)", "*.*"},
    {"Fichiers Anim8or (*.an8)", "*.an8"},
    {"Fichiers Videoscape/Wavefront (*.obj)", "*.obj"},
    {"Fichiers STL (*.stl)", "*.stl"},
    {"Fichiers 3MF (*.3mf)", "*.3mf"},
    {"Fichiers glTF (*.glb)", "*.glb"},
    {"Fichiers PLY (*.ply)", "*.ply"},
};

}  // namespace

// Each format's Save dialog starts on its own file type.
TEST_F(ShellTest, SaveDialogOffersEveryTypeWithTheFormatsOwnChosen) {
    // Videoscape and Wavefront share position 2, the one .obj entry; no format starts on position
    // 0, the entry for every file.
    const struct {
        ExportFormat format;
        int filter;
    } cases[] = {{ExportFormat::Anim8or, 1},   {ExportFormat::Videoscape, 2},
                 {ExportFormat::Wavefront, 2}, {ExportFormat::Stl, 3},
                 {ExportFormat::ThreeMf, 4},   {ExportFormat::Gltf, 5},
                 {ExportFormat::Ply, 6}};
    for (const auto& c : cases) {
        // Emptied in each pass, so that dialogs[0] is this format's call. No answer is queued and
        // the call is expected to return false, as for a cancelled dialog; the remembered path
        // must therefore still be empty when the next format asks.
        doubles::dialogs.clear();
        EXPECT_FALSE(ChooseExportFile(c.format, shell.exportDialog, shell.imageDialog.path))
            << "cancelled";
        ASSERT_EQ(doubles::dialogs.size(), 1u);
        const doubles::DialogCall& call = doubles::dialogs[0];
        EXPECT_EQ(call.kind, FileDialogKind::Save);
        EXPECT_EQ(call.filters, kExportFilters);
        EXPECT_EQ(call.state.path, "");
        EXPECT_EQ(call.state.filterIndex, c.filter);
    }
}

// Splits a filter's pattern list at each ';'. For "*.bmp;*.jpg", of 11 characters, the first pass
// takes the 5 characters before the ';', the second starts at 6 and takes the rest, and start
// becomes 12, which ends the loop. An empty list gives one empty string, not an empty vector.
std::vector<std::string> Patterns(const std::string& list) {
    std::vector<std::string> patterns;
    for (std::size_t start = 0; start <= list.size();) {
        // find returns npos when no ';' is left, and min turns that into the list's end. Without
        // it end + 1 would wrap round to 0 and the loop would start over for ever.
        const std::size_t end = std::min(list.find(';', start), list.size());
        patterns.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

// Everything that loads first, then the pictures of old, then the models.
TEST_F(ShellTest, OpenDialogOffersEveryLoadableTypeFirst) {
    EXPECT_FALSE(ChooseImageFile(shell.imageDialog));
    ASSERT_EQ(doubles::dialogs.size(), 1u);
    const doubles::DialogCall& call = doubles::dialogs[0];
    EXPECT_EQ(call.kind, FileDialogKind::Open);
    EXPECT_EQ(call.state.filterIndex, 0);
    ASSERT_EQ(call.filters.size(), 3u);
    EXPECT_EQ(call.filters[0].first, "Images et modèles de terrain");
    EXPECT_EQ(call.filters[1],
              (std::pair<std::string, std::string>{"Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)",
                                                   "*.bmp;*.jpg;*.gif;*.wmf"}));
    // rfind from position 0 can match only at the very start, so this checks the label's beginning
    // and leaves the rest of it free.
    EXPECT_EQ(call.filters[2].first.rfind("Modèles de terrain", 0), 0u);
    // Split before searching, because a plain text search for "*.tif" would also succeed on
    // "*.tiff".
    const std::vector<std::string> all = Patterns(call.filters[0].second);
    for (const char* wanted : {"*.png", "*.tif", "*.tiff", "*.jpeg", "*.hgt", "*.asc"}) {
        EXPECT_NE(std::find(all.begin(), all.end(), wanted), all.end()) << wanted;
    }
    // The two narrower types must be subsets of the first: a pattern added to either of them alone
    // fails here.
    for (int later : {1, 2}) {
        for (const std::string& pattern : Patterns(call.filters[later].second)) {
            EXPECT_NE(std::find(all.begin(), all.end(), pattern), all.end()) << pattern;
        }
    }
}

TEST_F(ShellTest, OpenDialogStartsWithWhatWasChosenLastTime) {
    const std::string path = folder.string() + "/un dossier/été.jpg";
    doubles::dialogAnswers.push_back({path, 0});
    doubles::dialogAnswers.push_back(doubles::Cancel());

    EXPECT_TRUE(ChooseImageFile(shell.imageDialog));
    EXPECT_EQ(shell.imageDialog.path, path);
    EXPECT_EQ(shell.imageDialog.filterIndex, 0);

    // Cancelled: false, and the path stays for the time after.
    EXPECT_FALSE(ChooseImageFile(shell.imageDialog));
    ASSERT_EQ(doubles::dialogs.size(), 2u);
    // state is what the dialog was opened with, so this shows the path going from the first call
    // to the second through shell.imageDialog.
    EXPECT_EQ(doubles::dialogs[1].state.path, path);
    EXPECT_EQ(shell.imageDialog.path, path);
}

// A path longer than the 255 characters of a fixed buffer goes through.
// The remembered name is proposed with the extension of the format asked
// for, so that typing over its stem cannot give "hills-vs.an8.obj".
TEST_F(ShellTest, SaveDialogProposesTheLastNameWithThisFormatsExtension) {
    const std::string stem = folder.string() + "/" + std::string(300, 'x');
    // A known export extension is exchanged whatever its case, as ".AN8" for ".stl". A name
    // without one, or ending in another such as ".gz", is proposed whole. In "/v1.2/terrain" the
    // last dot belongs to the folder, so cutting at the path's last dot would lose the file's
    // name.
    const struct {
        std::string remembered;
        ExportFormat format;
        std::string proposed;
    } cases[] = {
        {stem + ".an8", ExportFormat::Videoscape, stem + ".obj"},
        {stem + ".obj", ExportFormat::Stl, stem + ".stl"},
        {stem + ".stl", ExportFormat::Anim8or, stem + ".an8"},
        {stem + ".AN8", ExportFormat::Stl, stem + ".stl"},
        {stem + ".Obj", ExportFormat::Ply, stem + ".ply"},
        {stem, ExportFormat::Ply, stem},
        {stem + ".tar.gz", ExportFormat::Gltf, stem + ".tar.gz"},
        {folder.string() + "/v1.2/terrain", ExportFormat::Stl, folder.string() + "/v1.2/terrain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        doubles::dialogs.clear();
        shell.exportDialog.path = c.remembered;
        EXPECT_FALSE(ChooseExportFile(c.format, shell.exportDialog, shell.imageDialog.path));
        ASSERT_EQ(doubles::dialogs.size(), 1u);
        EXPECT_EQ(doubles::dialogs[0].state.path, c.proposed);
    }
    // Anim8or's own type is 1 but the answer says 0, so the check below can tell the type chosen
    // from the format's default.
    doubles::dialogAnswers.push_back({stem + ".an8", 0});
    EXPECT_TRUE(
        ChooseExportFile(ExportFormat::Anim8or, shell.exportDialog, shell.imageDialog.path));
    EXPECT_EQ(shell.exportDialog.path, stem + ".an8");
    EXPECT_EQ(shell.exportDialog.filterIndex, 0) << "the type chosen is kept";
}

// Through the menus: the export named without an extension is written under
// the writer's, and the next Save dialog starts from that completed name.
TEST_F(ShellTest, NextSaveDialogStartsFromTheNameTheWriterCompleted) {
    const auto picture =
        WriteBmp("grey.bmp", 3, 3, [](int x, int y) { return test_support::Grey(40 * (x + y)); });
    const std::string named = (folder / "terrain").string();
    doubles::dialogAnswers.push_back({picture.string()});
    // Two answers for four dialogs: the last two are wanted only for the state they open with, and
    // have no answer left to take.
    doubles::dialogAnswers.push_back({named, 1});
    // Run finishes each action's work before the next begins, so the terrain is there when the
    // export is asked for, and the completed name is known before the fourth dialog opens.
    Run({[&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE); },
         [&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_EXPORT_ANIM8OR); },
         [&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE); },
         [&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_EXPORT_ANIM8OR); }});

    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    EXPECT_TRUE(std::filesystem::exists(named + ".an8"));
    EXPECT_FALSE(std::filesystem::exists(named));
    ASSERT_EQ(doubles::dialogs.size(), 4u);
    EXPECT_EQ(doubles::dialogs[2].kind, FileDialogKind::Open);
    EXPECT_EQ(doubles::dialogs[2].state.path, picture.string());
    EXPECT_EQ(doubles::dialogs[3].kind, FileDialogKind::Save);
    EXPECT_EQ(doubles::dialogs[3].state.path, named + ".an8");
    EXPECT_EQ(doubles::dialogs[3].state.filterIndex, 1);
}

// The fault as a user met it: Anim8or as "hills", then "hills-vs" typed over
// the proposed name's stem for Videoscape. (The test's folder is named after
// it, and the naming rule reads the whole path: no "8" in the name.)
TEST_F(ShellTest, VideoscapeAfterAnotherFormatGetsOnlyItsOwnExtension) {
    const auto picture =
        WriteBmp("grey.bmp", 3, 3, [](int x, int y) { return test_support::Grey(40 * (x + y)); });
    const std::string hills = (folder / "hills").string();
    doubles::dialogAnswers.push_back({picture.string()});
    doubles::dialogAnswers.push_back({hills, 1});
    Run({[&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE); },
         [&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_EXPORT_ANIM8OR); },
         [&] {
             doubles::dialogAnswers.push_back({hills + "-vs", 2, true, true});
             doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_EXPORT_VIDEOSCAPE);
         }});
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    EXPECT_TRUE(std::filesystem::exists(hills + ".an8"));
    EXPECT_TRUE(std::filesystem::exists(hills + "-vs.obj"));
    // This name would appear if the dialog still proposed "hills.an8" and only its stem were typed
    // over.
    EXPECT_FALSE(std::filesystem::exists(hills + "-vs.an8.obj"));
}

// Before any export the picture's folder and name are proposed, with the
// format's extension, for each picture opened until a file is written.
TEST_F(ShellTest, FirstSaveDialogProposesThePicturesNameInItsFolder) {
    const auto grey = [](int x, int y) { return test_support::Grey(40 * (x + y)); };
    const auto hills = WriteBmp("hills.bmp", 3, 3, grey);
    // Two dots in the name, so that only the last part may be exchanged: "valley.v2" has to
    // survive as the stem.
    const auto valley = WriteBmp("valley.v2.bmp", 3, 3, grey);
    const std::string written = (folder / "written").string();
    // One answer per dialog, in the order of the commands below. After the cancelled STL export
    // the PLY dialog still proposes the picture's name; the accepted export, as type 3, ends that,
    // and the last dialog follows "written" instead.
    doubles::dialogAnswers = {{hills.string()},  doubles::Cancel(), doubles::Cancel(),
                              {valley.string()}, {written, 3},      doubles::Cancel()};
    const auto choose = [&](int id) {
        // id is copied because the closure runs inside Run, after this call to choose has returned
        // and its parameter is gone.
        return [&, id] { doubles::ChooseMenuItem(*shell.mainWindow, id); };
    };
    Run({choose(ID_FILE_OPEN_IMAGE), choose(ID_FILE_EXPORT_STL), choose(ID_FILE_EXPORT_PLY),
         choose(ID_FILE_OPEN_IMAGE), choose(ID_FILE_EXPORT_STL), choose(ID_FILE_EXPORT_PLY)});
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    ASSERT_EQ(doubles::dialogs.size(), 6u);
    EXPECT_EQ(doubles::dialogs[1].state.path, (folder / "hills.stl").string());
    EXPECT_EQ(doubles::dialogs[2].state.path, (folder / "hills.ply").string());
    EXPECT_EQ(doubles::dialogs[4].state.path, (folder / "valley.v2.stl").string());
    EXPECT_EQ(doubles::dialogs[5].state.path, written + ".ply") << "the last export's";
    EXPECT_TRUE(std::filesystem::exists(written + ".stl"));
}
