// The program's window as one record: its document, how the view shows it,
// the panes and the settings' controls, the dialogs' states and whether a
// command is at work. One per run; every command and handler works on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/window_system.h"
#include "shell/background_work.h"
#include "terrain/colour_ramp.h"
#include "terrain/setting_table.h"
#include "terrain/terrain_document.h"
#include "view/view_state.h"

// The settings panel and its controls; null until made, or when they could
// not be.
struct SettingsPanel {
    platform::Window* pane = nullptr;
    // Each setting's field, check box or choice, by its Setting; null for one the
    // panel does not show.
    std::array<platform::Window*, kSettingCount> settingControls{};
    // Below the scrolled settings, always in sight however many they are:
    // the strip that holds "Mise à jour".
    platform::Window* actions = nullptr;
    platform::Window* updateButton = nullptr;
    platform::Window* rotationButton = nullptr;
    platform::Window* gridCheckBox = nullptr;
    // "Couleurs" and "Palette", the ramp's legend below them, and "Bandes".
    platform::Window* colourChoice = nullptr;
    platform::Window* rampChoice = nullptr;
    platform::Window* legend = nullptr;
    platform::Window* bandsField = nullptr;
    // Whether the legend shows: only while colouring by height.
    bool legendShown = false;
    // The grid full resolution built, beside the division fields.
    platform::Window* gridLabel = nullptr;
    // The divisions last applied from their fields, which full resolution
    // leaves as typed.
    std::int32_t typedDivisionsX = TerrainSettings{}.divisionsX;
    std::int32_t typedDivisionsZ = TerrainSettings{}.divisionsZ;
    platform::Window* smoothCheckBox = nullptr;

    // setting's control, or null.
    platform::Window* Control(Setting setting) const {
        return settingControls[static_cast<std::size_t>(setting)];
    }

    // Whether the window has said that quads do not apply: said when it
    // comes about, not again while it lasts.
    bool quadsIgnoredTold = false;
};

// A crop of the picture opened: the document's picture is then crop's
// window of whole, which the preview shows, the crop drawn over it. Without
// a crop, crop.width is 0 and whole empty.
struct PictureCropping {
    PictureCrop crop;
    PictureImage whole;
};

// The choices of "Couleurs", in the order it shows them.
enum class ColourLook : std::int32_t { Green, Picture, Height, Shade, HeightShade };

// How the window colours its terrain and cuts its prints, as last applied:
// the view's and the exports' colours, the ramp of "Palette" (its place
// among the built-in ones, or past them the colour file rampFile), and the
// levels of "Bandes", increasing, from 0 to 1; none for one solid.
struct WindowColouring {
    ColourLook look = ColourLook::Green;
    std::int32_t rampChoice = 0;
    std::string rampFile;
    ColourRamp ramp;
    std::vector<double> bands;
};

struct Shell {
    TerrainDocument document;
    WindowColouring colouring;
    PictureCropping cropping;
    // The file the document's picture was opened from, read again when its
    // holes are to be filled at reading, or no longer.
    std::string picturePath;
    ViewState view;
    // The main window's client area, as last told, and its layout.
    int clientWidth = 640;
    int clientHeight = 480;
    bool landscapeOnly = false;
    // The width of the preview and of the settings below it: as wide as the
    // settings' groups need, and at least 192 pixels.
    int sideColumn = 192;
    platform::Window* mainWindow = nullptr;
    platform::Window* previewPanel = nullptr;
    SettingsPanel panel;
    // The picture last chosen, and the path of the last export as its
    // writer completed it.
    platform::FileDialogState imageDialog;
    platform::FileDialogState exportDialog;
    // The picture last chosen to drape, and the one laid over the terrain in
    // the exports that carry it, read again for each against the picture
    // then open; empty: none.
    platform::FileDialogState drapeDialog;
    std::string drapePath;
    // Held by a CommandGuard while a command or a settings button is working,
    // message boxes of that work included.
    bool commandInProgress = false;
    // The status bar's text for the terrain of build summaryBuild: measuring a
    // big terrain reads every point, once a build is enough.
    std::uint64_t summaryBuild = 0;
    std::string summary;
    // What waits for the command at work to end: the completion of long
    // work that ended meanwhile.
    std::function<void()> afterCommand;
    // The long work in flight (opening, building, exporting). Last, so that
    // it is stopped before what it reads goes.
    BackgroundWork work;

    Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
};

// Takes shell's "command in progress" for its life when no command holds it;
// commands and buttons that arrive meanwhile find it held and are ignored.
// Once released, runs what waited for it (afterCommand).
class CommandGuard {
public:
    explicit CommandGuard(Shell& shell) : held_(shell.commandInProgress ? nullptr : &shell) {
        if (held_) held_->commandInProgress = true;
    }
    ~CommandGuard() {
        if (!held_) return;
        held_->commandInProgress = false;
        if (auto waiting = std::exchange(held_->afterCommand, nullptr)) waiting();
    }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;
    // False when another command was already at work.
    bool Held() const { return held_ != nullptr; }

private:
    Shell* held_;
};
