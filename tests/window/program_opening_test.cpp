// Opening in the program's window on the real toolkit: a file dropped through
// the frame's drop target, the Ctrl+O and F11 keys as the X server sends them,
// and the recent files kept in the configuration across two runs.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "platform/recent_files.h"
#include "platform/wx/wx_window.h"
#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "terrain/terrain_document.h"
#include "tests/doubles/answers.h"
#include "tests/window/program_run.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

const std::string hill = KELVARION_SOURCE_DIR "/samples/hill.jpg";

// Asked for anew each time, since the frame is destroyed at the end of a run and a kept pointer
// would dangle in the next one.
wxFrame* ProgramWxFrame() { return static_cast<wxFrame*>(WxWindowOf(*TheShell().mainWindow)); }

// Null when the menu bar has no such item or the item has no submenu, so callers check it first.
wxMenu* RecentMenu() {
    wxMenuItem* item = ProgramWxFrame()->GetMenuBar()->FindItem(ID_FILE_RECENT);
    return item ? item->GetSubMenu() : nullptr;
}

// A failed ASSERT here only leaves this helper and the script goes on. The short pause lets
// pending events through before the script acts.
void WaitShown() {
    ASSERT_TRUE(PumpUntil([] { return ProgramWxFrame()->IsShownOnScreen(); }));
    PumpFor(50);
}

}  // namespace

// Two runs in one process: the first writes the configuration, the second has only that to know
// the file by.
TEST(Program, ADroppedFileOpensAndIsARecentFileAfterARestart) {
    REQUIRE_DISPLAY();
    // XDG_CONFIG_HOME must be set, as a path cannot be made from getenv's null.
    const std::filesystem::path config =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "kelvarion.conf";
    EXPECT_EQ(RunProgramWith([] {
                  WaitShown();
                  wxMenu* recent = RecentMenu();
                  ASSERT_NE(recent, nullptr) << "Fichiers récents";
                  const std::size_t before = recent->GetMenuItemCount();
                  auto* drop = dynamic_cast<wxFileDropTarget*>(ProgramWxFrame()->GetDropTarget());
                  ASSERT_NE(drop, nullptr);
                  wxArrayString files;
                  files.Add(wxString::FromUTF8(hill));
                  // Calls the drop target directly, as the toolkit would at the end of a drag,
                  // with a position and the list of files.
                  EXPECT_TRUE(drop->OnDropFiles(100, 100, files));
                  FinishShellWork(TheShell());
                  EXPECT_EQ(TheShell().document.terrainLoaded, 1);
                  // The sample is 128 pixels wide, which shows that the dropped picture itself was
                  // read.
                  EXPECT_EQ(TheShell().document.picture.pixelWidth, 128);
                  // One entry is expected whether the menu held none or one before: max(0, 1) and
                  // max(1, 1) both give 1.
                  EXPECT_EQ(recent->GetMenuItemCount(), std::max<std::size_t>(before, 1));
                  CloseLikeTheUser(*TheShell().mainWindow);
              }),
              0);
    EXPECT_TRUE(doubles::boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(config)) << "kept under $XDG_CONFIG_HOME";

    // The next run lists it, and opens it from the menu.
    EXPECT_EQ(
        RunProgramWith([] {
            WaitShown();
            wxMenu* recent = RecentMenu();
            ASSERT_NE(recent, nullptr);
            // Must hold before position 0 is read below.
            ASSERT_EQ(recent->GetMenuItemCount(), 1u);
            EXPECT_NE(recent->FindItemByPosition(0)->GetItemLabelText().Find("hill.jpg"),
                      wxNOT_FOUND);
            // The list keeps the full path, so the expected one is made canonical, with links and
            // dots resolved.
            EXPECT_EQ(RecentFiles(),
                      std::vector<std::string>{std::filesystem::canonical(hill).string()});
            // Uses the identifier the entry has in the menu, as choosing it would.
            EXPECT_TRUE(ProgramWxFrame()->ProcessCommand(recent->FindItemByPosition(0)->GetId()));
            PumpUntil([] { return TheShell().document.terrainLoaded == 1; });
            EXPECT_EQ(TheShell().document.terrainLoaded, 1);
            CloseLikeTheUser(*TheShell().mainWindow);
        }),
        0);
    EXPECT_TRUE(doubles::boxes.empty());
}

TEST(Program, CtrlOOpensTheOpenDialogAndF11SwitchesTheLayout) {
    REQUIRE_DISPLAY();
    EXPECT_EQ(RunProgramWith([] {
                  WaitShown();
                  // These are real key events, which go to whichever window has the focus. Hence
                  // the pointer is put inside the frame, the view is focused, and a pause lets the
                  // focus arrive.
                  wxUIActionSimulator user;
                  const wxPoint corner = ProgramWxFrame()->GetScreenPosition();
                  user.MouseMove(corner.x + 50, corner.y + 100);
                  FocusWindow(*glView);
                  PumpFor(50);
                  user.KeyDown(WXK_F11);
                  user.KeyUp(WXK_F11);
                  // The second F11 waits until the first has visibly hidden the panel, so each
                  // press is seen to do its own half of the switch.
                  EXPECT_TRUE(PumpUntil([] { return !ShownOnScreen(*TheShell().panel.pane); }));
                  user.KeyDown(WXK_F11);
                  user.KeyUp(WXK_F11);
                  EXPECT_TRUE(PumpUntil([] { return ShownOnScreen(*TheShell().panel.pane); }));
                  // The scripted dialog answers nothing: it is cancelled.
                  user.Char('o', wxMOD_CONTROL);
                  EXPECT_TRUE(PumpUntil([] { return !doubles::dialogs.empty(); }));
                  // Exactly one dialog, which also makes reading dialogs[0] below possible.
                  ASSERT_EQ(doubles::dialogs.size(), 1u);
                  EXPECT_EQ(doubles::dialogs[0].kind, FileDialogKind::Open);
                  CloseLikeTheUser(*TheShell().mainWindow);
              }),
              0);
}

// Named from the folder it lies in, the file is remembered by its whole path.
TEST(Program, StartsWithTheFileNamedOnItsCommandLine) {
    REQUIRE_DISPLAY();
    const std::filesystem::path folder = std::filesystem::current_path();
    // From this folder the bare name hill.jpg is enough to find the file, as when it is typed in a
    // shell.
    std::filesystem::current_path(std::filesystem::path(hill).parent_path());
    const std::string named = std::filesystem::path(hill).filename().string();
    bool loaded = false;
    std::vector<std::string> recent;
    EXPECT_EQ(RunProgramWith(
                  [&] {
                      WaitShown();
                      // Both results are taken inside the run, since the document is emptied once
                      // the program ends.
                      loaded = PumpUntil([] { return TheShell().document.terrainLoaded == 1; });
                      recent = RecentFiles();
                      CloseLikeTheUser(*TheShell().mainWindow);
                  },
                  named.c_str()),
              0);
    // The current folder belongs to the whole process, so it is put back before the checks, one of
    // which can leave the test early.
    std::filesystem::current_path(folder);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(doubles::boxes.empty());
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent[0], std::filesystem::canonical(hill).string());
}
