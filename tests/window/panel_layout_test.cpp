// The panel's layout on the real toolkit: groups and rows placed by sizers
// without overlap, columns lined up, the best size showing every row, a
// scroll down when the pane is lower, an empty label taking no room, and
// clicks reaching the pane's handler.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/scrolwin.h>

#include <string>
#include <vector>

#include "platform/panel_layout.h"
#include "platform/wx/wx_window.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// Where a control lies in the pane's scrolled area.
wxRect AreaRect(const Window& pane, const Window& control) {
    const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(WxWindowOf(pane));
    const wxRect shown = WxWindowOf(control)->GetRect();
    return {scrolled->CalcUnscrolledPosition(shown.GetPosition()), shown.GetSize()};
}

struct Panel {
    Window* pane;
    Window* height;  // a field with its label and unit
    Window* note;
    Window* divisions;
    Window* checkBox;  // below the note
    Window* button;
    std::vector<Window*> all;
};

Panel MakePanel(Window& frame) {
    Panel p{};
    p.pane = CreateScrolledPane(frame, {0, 0, 300, 400}, Fill::Panel, RecordingHandler);
    Window* relief = CreateGroup(*p.pane, "Relief");
    Window* heightLabel = CreateLabel(*p.pane, "Hauteur Max");
    p.height = CreateEditField(*p.pane, {0, 0, 64, 22}, "10", false);
    Window* mm = CreateLabel(*p.pane, "mm");
    AddRow(*relief, heightLabel, p.height, mm);
    Window* divisionsLabel = CreateLabel(*p.pane, "X:");
    p.divisions = CreateEditField(*p.pane, {0, 0, 64, 22}, "10", true);
    Window* cases = CreateLabel(*p.pane, "cases");
    AddRow(*relief, divisionsLabel, p.divisions, cases);
    p.note = CreateLabel(*p.pane, "");
    AddRow(*relief, nullptr, p.note, nullptr);
    p.checkBox = CreateCheckBox(*p.pane, {}, "Pleine résolution", false);
    AddRow(*relief, nullptr, p.checkBox, nullptr);
    p.button = CreateButton(*p.pane, {}, "Mise à jour");
    AddRow(*p.pane, nullptr, p.button, nullptr);
    LayOutPanel(*p.pane);
    p.all = {relief,      heightLabel, p.height,   mm,      divisionsLabel,
             p.divisions, cases,       p.checkBox, p.button};
    return p;
}

}  // namespace

TEST(PanelLayout, PlacesGroupsAndRowsWithoutOverlapAndScrollsWhenLow) {
    REQUIRE_DISPLAY();
    ForgetTold();
    WindowGuard frame{NewTestFrame("Réglages", 400, 450)};
    Panel p = MakePanel(*frame.window);
    ASSERT_NE(p.pane, nullptr);
    for (Window* w : p.all)
        ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ShowAndWait(*frame.window));
    PumpFor(100);

    const Size best = PanelBestSize(*p.pane);
    EXPECT_GT(best.width, 0);
    EXPECT_GT(best.height, 0);
    // At its best size every row shows whole, lined up, none over another.
    MoveWindow(*p.pane, {0, 0, best.width, best.height});
    PumpFor(100);
    const wxRect group = AreaRect(*p.pane, *p.all[0]);
    std::vector<wxRect> rects;
    for (std::size_t i = 1; i < p.all.size(); ++i) {
        SCOPED_TRACE(i);
        const wxRect r = AreaRect(*p.pane, *p.all[i]);
        EXPECT_GT(r.GetWidth(), 0);
        EXPECT_GT(r.GetHeight(), 0);
        EXPECT_LE(r.GetRight(), ClientRect(*p.pane).width) << "whole across";
        EXPECT_LE(r.GetBottom(), ClientRect(*p.pane).height) << "whole down";
        if (p.all[i] != p.button) EXPECT_TRUE(group.Contains(r)) << "inside its group's box";
        for (const wxRect& other : rects)
            EXPECT_FALSE(r.Intersects(other));
        rects.push_back(r);
    }
    EXPECT_EQ(AreaRect(*p.pane, *p.height).GetLeft(), AreaRect(*p.pane, *p.divisions).GetLeft())
        << "the fields of a run line up";
    EXPECT_EQ(AreaRect(*p.pane, *p.height).GetSize(), wxSize(64, 22)) << "the size given";
    EXPECT_FALSE(WxWindowOf(*p.note)->IsShown()) << "an empty label takes no room";

    // Lower: the rest is scrolled to.
    MoveWindow(*p.pane, {0, 0, best.width, best.height / 2});
    PumpFor(100);
    const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(WxWindowOf(*p.pane));
    EXPECT_GT(scrolled->GetVirtualSize().GetHeight(), ClientRect(*p.pane).height);
    EXPECT_LE(scrolled->GetVirtualSize().GetWidth(), ClientRect(*p.pane).width) << "never across";

    // A note that shows pushes the rows below it down.
    const int before = AreaRect(*p.pane, *p.checkBox).GetTop();
    SetLabelText(*p.note, "2048 × 1536");
    PumpFor(100);
    EXPECT_TRUE(WxWindowOf(*p.note)->IsShown());
    EXPECT_GT(AreaRect(*p.pane, *p.checkBox).GetTop(), before);
    EXPECT_EQ(WxWindowOf(*p.note)->GetLabel().utf8_string(), "2048 × 1536");

    gtk_button_clicked(GTK_BUTTON(WxWindowOf(*p.button)->GetHandle()));
    EXPECT_EQ(TellsOf(p.pane).clicked, std::vector<Window*>{p.button}) << "the pane is told";
}
