// The Open and Save records: as set up, as each call leaves them, and what
// the next call starts with.
#include <string>

#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"

using namespace platform;

namespace {

// The filter list up to and including its closing empty string.
std::string FilterBytes(const char* filter) {
    std::string bytes;
    if (!filter) return bytes;
    const char* p = filter;
    while (*p) {
        std::string item(p);
        bytes += item;
        bytes += '\0';
        p += item.size() + 1;
    }
    bytes += '\0';
    return bytes;
}

// The literals spell the closing empty string; their own terminator is left out.
#define FILTER(literal) std::string(literal, sizeof(literal) - 1)
const std::string kImageFilter =
    FILTER("Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)\0*.bmp;*.jpg;*.gif;*.wmf\0\0");
const std::string kExportFilter =
    FILTER("Tous les fichiers (*.*)\0*.*\0Fichiers Anim8or (*.an8)\0*.an8\0"
           "Fichiers Videoscape/Wavefront (*.obj)\0*.obj\0\0");

WindowHandle Owner() { return reinterpret_cast<WindowHandle>(0x1000); }

void ExpectSetUp(const FileDialogRecord& r, const std::string& filter) {
    EXPECT_EQ(r.lStructSize, 76u);
    EXPECT_EQ(r.hwndOwner, Owner());
    EXPECT_EQ(FilterBytes(r.lpstrFilter), filter);
    EXPECT_EQ(r.nFilterIndex, 0u);
    EXPECT_EQ(r.lpstrFile, nullptr);
    EXPECT_EQ(r.lpstrFileTitle, nullptr);
    EXPECT_EQ(r.lpstrInitialDir, nullptr);
    EXPECT_EQ(r.lpstrTitle, nullptr);
    EXPECT_EQ(r.Flags, 0u);
    EXPECT_EQ(r.lpstrDefExt, nullptr);
}

}  // namespace

TEST_F(ShellTest, DialogRecordsAsSetUp) {
    ASSERT_EQ(kImageFilter.size(), FilterBytes(kImageFilter.c_str()).size());
    ASSERT_EQ(kExportFilter.size(), FilterBytes(kExportFilter.c_str()).size());
    InitImageFileDialog(Owner());
    InitExportFileDialog(Owner());
    ExpectSetUp(imageFileDialog, kImageFilter);
    ExpectSetUp(exportFileDialog, kExportFilter);
}

TEST_F(ShellTest, MainWindowSetsUpBothDialogs) {
    RunProgram();
    EXPECT_EQ(imageFileDialog.lStructSize, 76u);
    EXPECT_EQ(imageFileDialog.hwndOwner, mainWindow);
    EXPECT_EQ(exportFileDialog.lStructSize, 76u);
    EXPECT_EQ(exportFileDialog.hwndOwner, mainWindow);
}

TEST_F(ShellTest, OpenDialogStartsWithWhatWasChosenLastTime) {
    InitImageFileDialog(Owner());
    WindowHandle owner = reinterpret_cast<WindowHandle>(0x2000);
    std::string path = folder.string() + "/un dossier/été.jpg";
    scripted::dialogAnswers.push_back({true, path, 1});
    scripted::dialogAnswers.push_back({false, "", 0});

    EXPECT_NE(ChooseImageFile(owner, imagePath, imageFileTitle), 0);
    ASSERT_EQ(scripted::dialogCalls.size(), 1u);
    const scripted::DialogCall& first = scripted::dialogCalls[0];
    EXPECT_FALSE(first.save);
    EXPECT_EQ(first.initialPath, "");
    EXPECT_EQ(FilterBytes(first.seen.lpstrFilter), kImageFilter);
    EXPECT_EQ(first.seen.nFilterIndex, 0u);
    EXPECT_EQ(first.seen.hwndOwner, owner);
    EXPECT_EQ(first.seen.lpstrFile, &imagePath);
    EXPECT_EQ(first.seen.lpstrFileTitle, &imageFileTitle);
    EXPECT_EQ(first.seen.lpstrInitialDir, nullptr);
    EXPECT_EQ(first.seen.Flags, std::uint32_t{OFN_CREATEPROMPT | OFN_HIDEREADONLY});
    EXPECT_EQ(first.seen.Flags, 0x2004u);
    EXPECT_EQ(imagePath, path);
    EXPECT_EQ(imageFileTitle, "été.jpg");
    EXPECT_EQ(imageFileDialog.nFilterIndex, 1u);

    // Cancelled: 0, and the path stays for the time after.
    EXPECT_EQ(ChooseImageFile(owner, imagePath, imageFileTitle), 0);
    ASSERT_EQ(scripted::dialogCalls.size(), 2u);
    EXPECT_EQ(scripted::dialogCalls[1].initialPath, path);
    EXPECT_EQ(scripted::dialogCalls[1].seen.nFilterIndex, 1u);
    EXPECT_EQ(imagePath, path);
}

// A path longer than the 255 characters of the original buffers goes through.
TEST_F(ShellTest, SaveDialogRemembersTheTypeAndTheCompletedPath) {
    InitExportFileDialog(Owner());
    std::string path = folder.string() + "/" + std::string(300, 'x');
    scripted::dialogAnswers.push_back({true, path, 2});
    scripted::dialogAnswers.push_back({true, path + ".an8", 0});

    EXPECT_NE(ChooseExportFile(Owner(), exportPath, exportFileTitle), 0);
    const scripted::DialogCall& first = scripted::dialogCalls.at(0);
    EXPECT_TRUE(first.save);
    EXPECT_EQ(first.initialPath, "");
    EXPECT_EQ(first.seen.nFilterIndex, 0u) << "the first filter preselected";
    EXPECT_EQ(first.seen.Flags, std::uint32_t{OFN_OVERWRITEPROMPT});
    EXPECT_EQ(first.seen.lpstrFile, &exportPath);
    EXPECT_EQ(first.seen.lpstrFileTitle, &exportFileTitle);
    EXPECT_EQ(exportPath, path);
    EXPECT_EQ(exportFileTitle, std::string(300, 'x'));

    exportPath += ".an8";  // as the Anim8or writer completes it
    EXPECT_NE(ChooseExportFile(Owner(), exportPath, exportFileTitle), 0);
    EXPECT_EQ(scripted::dialogCalls.at(1).initialPath, path + ".an8");
    EXPECT_EQ(scripted::dialogCalls.at(1).seen.nFilterIndex, 2u);
}
