// Work that cannot be interrupted by another command, and work that runs out
// of memory.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/scripted.h"
#include "resources/menu_resource.h"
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

class BusyWork : public ProgramTest {};

// What a command or a button would change.
struct Snapshot {
    int terrainLoaded;
    const void* points;
    const void* normals;
    const void* picture;
    float rotation;
    int quadMode, shadedMode, gridMark, quadsMark;
    double maxHeight;
    int divisionsX, divisionsZ;
    std::size_t dialogs;
    bool quit;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    return {document.terrainLoaded,  document.mesh.points,
            document.mesh.normals,   document.terrainPicture.picture,
            document.rotationDegrees, document.quadMode,
            document.shadedMode,     platform::GetCheck(gridCheckBox),
            platform::GetCheck(quadsCheckBox), document.maxHeight,
            document.divisionsX,     document.divisionsZ,
            scripted::dialogCalls.size(), fake::QuitPosted()};
}

int boxesSeen = 0;
bool changedUnderBox = false;
std::size_t movesUnderBox = 0;

// As a user trying every menu item and every button while the box is open.
void TryEverything(const scripted::ShownBox&) {
    static bool inside = false;
    if (inside) return;
    inside = true;
    ++boxesSeen;
    const Snapshot before = Take();
    const std::size_t moves = fake::Calls(Call::MoveWindow).size();
    scripted::dialogAnswers.push_back({true, "/nonexistent/picture.bmp", 0});
    platform::SetWindowText(heightEdit, "5");
    platform::SetWindowText(divisionsXEdit, "5");
    for (int id = ID_FILE_NEW; id <= ID_FILE_EXPORT_WAVEFRONT; ++id) fake::ChooseMenuItem(mainWindow, id);
    for (int id = ID_FILE_NEW; id <= ID_FILE_EXPORT_WAVEFRONT; ++id) RunMenuCommand(id);
    for (platform::WindowHandle button : {updateButton, quadsCheckBox, rotationButton, gridCheckBox})
        fake::Click(button);
    changedUnderBox = changedUnderBox || !(Take() == before);
    movesUnderBox += fake::Calls(Call::MoveWindow).size() - moves;
    scripted::dialogAnswers.clear();
    platform::SetWindowText(heightEdit, "10");
    platform::SetWindowText(divisionsXEdit, "10");
    inside = false;
}

TEST_F(BusyWork, NoCommandOrButtonRunsWhileABoxOfAnotherIsOpen) {
    const auto picture = HalfWhitePicture();
    WriteFile(Temp("text.bmp"), "not a picture\n");
    struct Case {
        const char* what;
        std::function<void(BusyWork&)> run;
    };
    const Case cases[] = {
        {"loader message", [&](BusyWork& t) { t.OpenPicture(t.Temp("text.bmp")); }},
        {"write failure",
         [&](BusyWork& t) {
             t.OpenPicture(picture);
             t.Answer(t.Temp("missing") / "terrain");
             t.Choose(ID_FILE_EXPORT_WAVEFRONT);
         }},
        {"overwrite question",
         [&](BusyWork& t) {
             t.OpenPicture(picture);
             WriteFile(t.Temp("terrain.an8"), "old");
             t.Answer(t.Temp("terrain"));
             t.Choose(ID_FILE_EXPORT_ANIM8OR);
         }},
        {"nothing to export", [&](BusyWork& t) { t.Choose(ID_FILE_EXPORT_VIDEOSCAPE); }},
        {"refused settings", [&](BusyWork& t) { t.PressUpdate("inf", "10", "10"); }},
        {"about box", [&](BusyWork& t) { t.Choose(ID_HELP_ABOUT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(ID_FILE_NEW);
        boxesSeen = 0;
        changedUnderBox = false;
        movesUnderBox = 0;
        scripted::whileBoxOpen = TryEverything;
        c.run(*this);
        scripted::whileBoxOpen = nullptr;
        EXPECT_EQ(boxesSeen, 1);
        EXPECT_FALSE(changedUnderBox);
        EXPECT_EQ(movesUnderBox, 0u);
        EXPECT_EQ(commandInProgress, 0);
    }
    // Once the boxes are closed, commands and buttons run again.
    fake::Click(rotationButton);
    EXPECT_EQ(document.rotationDegrees, 15.0f);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Lets the process use only a little more address space than it already has.
void LimitMemory(long extraMegabytes) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                         (static_cast<rlim_t>(extraMegabytes) << 20);
    rlimit bounds{limit, limit};
    setrlimit(RLIMIT_AS, &bounds);
}

// Runs in a child process, which alone gets the memory limit; exits 0 when
// the document ended Empty with one "Mémoire insuffisante" message.
[[noreturn]] void ExitWithVerdict(bool empty) {
    bool ok = empty && scripted::boxes.size() == 1 &&
              scripted::boxes[0].text.rfind("Mémoire insuffisante", 0) == 0;
    for (const auto& box : scripted::boxes) std::fprintf(stderr, "box: %s\n", box.text.c_str());
    std::fflush(stderr);
    _exit(ok ? 0 : 1);
}

class OutOfMemory : public ProgramTest {
protected:
    void SetUp() override {
        if (kSanitized) GTEST_SKIP() << "the sanitizers' own mappings do not bear an address-space limit";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ProgramTest::SetUp();
        // Its flat grid of 4096 x 4096 cells would take long to draw in software.
        platform::ShowWindow(glView, 0);
    }
};

TEST_F(OutOfMemory, ARebuildThatCannotBeAllocatedLeavesTheDocumentEmpty) {
    EXPECT_EXIT(
        {
            OpenPicture(HalfWhitePicture());
            LimitMemory(100);
            PressUpdate("10", "4096", "4096");
            ExitWithVerdict(DocumentEmpty() && CallsFor(Call::InvalidateRect, previewPanel).size() == 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, APictureOpenedAtTooManyDivisionsLeavesTheDocumentEmpty) {
    EXPECT_EXIT(
        {
            PressUpdate("10", "4096", "4096");
            LimitMemory(100);
            fake::ClearLog();
            OpenPicture(HalfWhitePicture());
            ExitWithVerdict(DocumentEmpty() && CallsFor(Call::InvalidateRect, previewPanel).size() == 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, NormalsThatCannotBeAllocatedLeaveTheDocumentEmpty) {
    EXPECT_EXIT(
        {
            PressUpdate("10", "4096", "2048");
            OpenPicture(HalfWhitePicture());
            if (document.terrainLoaded != 1) _exit(2);
            LimitMemory(100);
            fake::Click(gridCheckBox);
            ExitWithVerdict(DocumentEmpty() && document.shadedMode == 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
