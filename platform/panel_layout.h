// A panel laid out by the toolkit: labelled groups of rows stacked top to
// bottom in a pane that scrolls down when it is lower than they are, with
// labels beside the controls. Backends: wxWidgets sizers (platform/wx), a
// plain stacking in the headless double (tests/doubles).
#pragma once

#include "platform/window_system.h"

namespace platform {

struct Size {
    int width, height;
};

// A pane like CreatePane whose children are placed by LayOutPanel, and
// which scrolls vertically when its client area is lower than they need;
// controls made in it tell its handler as a pane's do. Null on failure.
Window* CreateScrolledPane(Window& parent, Rect rect, Fill fill, Handler handler);

// A box with its title in panel (a scrolled pane), below what its rows hold
// so far: one row of it, spanning the panel's width. Null on failure.
Window* CreateGroup(Window& panel, const char* title);

// Text in panel in the default font, shown as is (no mnemonic); a click on
// it is nothing, and a label without text takes no room. Null on failure.
Window* CreateLabel(Window& panel, const char* text);
// The label shows text; the panel's layout follows.
void SetLabelText(Window& label, const char* text);

// Adds a row below the others of into (a group, or the panel itself): label,
// control and unit from left to right, each made in the panel, each may be
// null. A control alone spans the row; consecutive rows with a label or a
// unit line their three columns up. Controls keep the width and height they
// were made with, or take the toolkit's best for a size of 0.
void AddRow(Window& into, Window* label, Window* control, Window* unit);

// Places every row of the panel now, for its width; what it cannot show
// scrolls.
void LayOutPanel(Window& panel);

// The outer size of the panel that shows every row whole: the rows, their
// groups, the pane's border and a vertical scroll bar.
Size PanelBestSize(const Window& panel);

// Frames: the client area grows to at least width x height now; the
// minimum size stays as it was.
void GrowClientSize(Window& frame, int width, int height);

}  // namespace platform
