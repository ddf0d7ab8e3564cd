// Long work off the window's thread: held at a phase, the window answers, the
// status bar tells the work and the commands that would conflict are greyed;
// cancelled, or the window closed, everything is as it was.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "shell/menu_commands.h"
#include "shell/shell_work.h"
#include "tests/commands/program.h"
#include "view/gl_view.h"

namespace {

class BackgroundWorkTest : public ProgramTest {};

// Holds the work at its first report past the start of a phase, until a stop
// is asked for or the gate opens.
class Gate {
public:
    // Installs a hook that keeps this gate's address, so the gate must outlive the hook or the
    // hook be cleared first. It must be in place before the work starts, or the phase could go by
    // unheld.
    void HoldAt(Shell& shell, const std::string& phase) {
        shell.work.onReport = [this, phase](const std::string& told, WorkProgress& progress) {
            if (told.rfind(phase, 0) != 0 || progress.Fraction() <= 0.0) return;
            std::unique_lock<std::mutex> lock(mutex_);
            // One hold per gate: later reports of the same phase pass straight through.
            if (reached_) return;
            reached_ = true;
            changed_.notify_all();
            // A stop request does not notify changed_, so the wait wakes every millisecond to look
            // for one. Waiting also releases the mutex, which lets WaitReached see reached_
            // meanwhile.
            while (!open_ && !progress.StopRequested())
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            stopped_ = progress.StopRequested();
        };
    }
    // False when the work never got there.
    bool WaitReached() {
        // Returns at once if the work is already held, since the condition is tested before
        // waiting. The 20 seconds make a phase that never comes a failed test and not a hang.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return reached_; });
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
    }
    bool Stopped() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stopped_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false, open_ = false, stopped_ = false;
};

// Exactly one entry is wanted, so an item listed twice fails as a missing one does.
bool Greyed(const platform::Window& frame, int id) {
    return std::count(frame.greyedItems.begin(), frame.greyedItems.end(), id) == 1;
}

// Sorted because a directory is listed in no set order, and the lists are compared whole.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What cancelled work must leave as it was.
struct Shown {
    // The two addresses are compared and never read through. An unchanged one shows that the
    // document still holds the same buffer, where equal contents could also come from a rebuild.
    const void* points;
    const void* pixels;
    int pointCount;
    double maxHeight;
    int divisionsX, divisionsZ;
    std::vector<std::uint8_t> frame;
    std::vector<std::string> files;
    std::string terrainFile;
};

struct WorkCase {
    const char* what;
    const char* phase;
    // Starts the work without waiting for it.
    std::function<void(BackgroundWorkTest&)> start;
};

// Each phase is the start of the text the work reports, which both the gate and the status bar
// check match as a prefix.
const WorkCase kWork[] = {
    {"opening", "Lecture de l'image",
     [](BackgroundWorkTest& t) {
         t.Answer(t.UniformPicture("light.bmp", 255));
         doubles::ChooseMenuItem(t.Frame(), ID_FILE_OPEN_IMAGE);
     }},
    {"building", "Maillage",
     [](BackgroundWorkTest& t) {
         // Neither value is the 10 that the passes before this case end with, so a cancelled build
         // that kept them would show in maxHeight or divisionsX.
         doubles::Type(*t.shell.panel.Control(Setting::MaxHeight), "30");
         doubles::Type(*t.shell.panel.Control(Setting::DivisionsX), "40");
         doubles::Click(*t.shell.panel.updateButton);
     }},
    {"exporting", "Écriture de",
     [](BackgroundWorkTest& t) {
         t.Answer(t.Temp("terrain.obj"));
         doubles::ChooseMenuItem(t.Frame(), ID_FILE_EXPORT_WAVEFRONT);
     }},
};

TEST_F(BackgroundWorkTest, HeldWorkLeavesTheWindowAnsweringAndCancelledLeavesEverythingAsItWas) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        // Made here because the opening case writes it again when it starts; otherwise the folder
        // would hold one more name after the work than before it.
        UniformPicture("light.bmp", 255);
        const auto take = [&] {
            return Shown{shell.document.mesh.points.data(),
                         shell.document.picture.pixels.data(),
                         shell.document.mesh.pointCount,
                         shell.document.settings.maxHeight,
                         shell.document.settings.divisionsX,
                         shell.document.settings.divisionsZ,
                         ShownFrame(),
                         FilesIn(folder),
                         ReadFile(Temp("terrain.obj"))};
        };
        for (const WorkCase& c : kWork) {
            for (bool escape : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (escape ? ", Escape" : ", Annuler"));
                // Written before the snapshot, so that the file is in both lists and an export
                // that touched it would show in its contents.
                WriteFile(Temp("terrain.obj"), "old");
                // Paints still waiting are done first, so the frame recorded is that of the
                // current terrain.
                doubles::DispatchPaints();
                const Shown before = take();
                Gate gate;
                gate.HoldAt(shell, c.phase);
                c.start(*this);
                ASSERT_TRUE(gate.WaitReached());
                ASSERT_TRUE(WorkRunning(shell));

                // Its phase and gauge, carried to the window's thread.
                doubles::RunPendingTasks();
                EXPECT_EQ(Frame().statusText.rfind(c.phase, 0), 0u) << Frame().statusText;
                EXPECT_GE(Frame().statusProgress, 0.0);
                for (int id : {ID_FILE_NEW, ID_FILE_OPEN_IMAGE, ID_FILE_RECENT,
                               ID_FILE_EXPORT_WAVEFRONT, ID_FILE_EXPORT_STL})
                    EXPECT_TRUE(Greyed(Frame(), id)) << id;
                EXPECT_FALSE(shell.panel.updateButton->enabled);
                // The fields keep answering, and the focus with them.
                for (Setting setting : {Setting::QuadMode, Setting::MaxHeight, Setting::DivisionsX})
                    EXPECT_TRUE(shell.panel.Control(setting)->enabled);

                // The window's thread is free: the view turns and paints,
                // the layout switches, and what would conflict waits.
                const float rotation = shell.view.rotationDegrees;
                const int paints = View().paints;
                doubles::DragMouse(View(), platform::MouseButton::Left, {100, 100}, {160, 100});
                doubles::DispatchPaints();
                EXPECT_NE(shell.view.rotationDegrees, rotation);
                EXPECT_GT(View().paints, paints);
                doubles::ChooseMenuItem(Frame(), ID_VIEW_LANDSCAPE_ONLY);
                EXPECT_TRUE(shell.landscapeOnly);
                doubles::ChooseMenuItem(Frame(), ID_VIEW_STANDARD);
                // Called directly, past the greyed menu item, so the refusal has to come from the
                // command itself. The drop tries the same by another way in, and the terrain must
                // stay loaded through both.
                RunMenuCommand(shell, ID_FILE_NEW);
                doubles::DropFiles(Frame(), {HalfWhitePicture("dropped.bmp").string()});
                EXPECT_EQ(shell.document.terrainLoaded, 1);
                // The dropped picture is the test's own and would otherwise count as a change in
                // the folder.
                std::filesystem::remove(Temp("dropped.bmp"));

                escape ? doubles::PressEscape(Frame()) : doubles::ClickCancel(Frame());
                Settle();
                doubles::RunPendingTasks();
                // Nothing opens the gate here, so the work was released by the stop request alone.
                EXPECT_TRUE(gate.Stopped());
                EXPECT_FALSE(WorkRunning(shell));
                // The drag above turned the view on purpose; the angle is put back and the view
                // repainted so that the two frames can be compared.
                shell.view.rotationDegrees = rotation;
                Repaint(View());
                doubles::DispatchPaints();
                const Shown after = take();
                EXPECT_EQ(after.points, before.points);
                EXPECT_EQ(after.pixels, before.pixels);
                EXPECT_EQ(after.pointCount, before.pointCount);
                EXPECT_EQ(after.maxHeight, before.maxHeight);
                EXPECT_EQ(after.divisionsX, before.divisionsX);
                EXPECT_EQ(after.divisionsZ, before.divisionsZ);
                EXPECT_TRUE(after.frame == before.frame) << "the terrain shown";
                EXPECT_EQ(after.files, before.files);
                EXPECT_EQ(after.terrainFile, "old");
                EXPECT_TRUE(doubles::boxes.empty());
                // The gauge is zero or more while the work is held and below zero once it is over.
                EXPECT_LT(Frame().statusProgress, 0.0);
                EXPECT_TRUE(Frame().greyedItems.empty());
                EXPECT_TRUE(shell.panel.updateButton->enabled);
                // The hook points to this pass's gate, which is about to go, and the update below
                // would report to it.
                shell.work.onReport = nullptr;
                // Puts back the fields that the building case typed over, so the next pass starts
                // from known settings.
                PressUpdate("10", "10", "10");
            }
        }
    });
}

TEST_F(BackgroundWorkTest, ClosingTheWindowDuringAnExportStopsItAndLeavesTheOldFile) {
    // Declared outside Run, so it is still there while the closing window stops the work, and can
    // be asked afterwards.
    Gate gate;
    const int exitCode = Run([&] {
        OpenPicture(HalfWhitePicture());
        WriteFile(Temp("terrain.obj"), "old");
        gate.HoldAt(shell, "Écriture de");
        Answer(Temp("terrain.obj"));
        doubles::ChooseMenuItem(Frame(), ID_FILE_EXPORT_WAVEFRONT);
        // A failed assertion leaves only this lambda; the checks after Run are still made.
        ASSERT_TRUE(gate.WaitReached());
        // Nothing is cancelled by hand: closing the window alone has to send the stop that frees
        // the held export.
        doubles::RequestClose(Frame());
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(gate.Stopped());
    EXPECT_EQ(ReadFile(Temp("terrain.obj")), "old");
    // The exact list also shows that the stopped export left no partial file beside the old one.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"half.bmp", "terrain.obj"}));
    EXPECT_TRUE(doubles::boxes.empty());
}

}  // namespace
