// The controls on the real toolkit: clicks reach the parent as Clicked, a
// check box keeps the mark the program set, a digits-only field takes only
// digits typed, Return in a field reaches the parent as Entered, a choice
// shows the label picked; a pane that asks for the mouse is told of it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "platform/wx/wx_window.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// Reaches through the portable window to the GTK widget that wxWidgets made for it, so that a test
// can act on the toolkit's own object. The widget stays the control's, so nothing here releases
// it.
GtkWidget* WidgetOf(const Window& control) {
    return static_cast<GtkWidget*>(WxWindowOf(control)->GetHandle());
}

// The frame sits in a guard while the pane is a bare pointer to its child, so a test keeps the
// whole Panel in scope for as long as it uses the pane or its controls.
struct Panel {
    WindowGuard frame;
    Window* pane;
};

// The record of tells is cleared before the new pane exists, so a test reads only what its own
// windows were told. It returns once the frame is shown, since the tests need real widgets on
// screen to act on.
Panel MakePanel() {
    ForgetTold();
    Window* frame = NewTestFrame("Contrôles", 400, 300);
    Window* pane = CreatePane(*frame, {0, 0, 300, 250}, Fill::Panel, RecordingHandler);
    ShowAndWait(*frame);
    return {{frame}, pane};
}

// Compares the rectangle the toolkit reports with the one asked for. The checks are expectations,
// not assertions, so that a wrong layout reports each side that differs.
void ExpectPlaced(const Window& control, Rect rect) {
    const Rect r = ToolkitRect(control);
    EXPECT_EQ(r.x, rect.x);
    EXPECT_EQ(r.y, rect.y);
    EXPECT_EQ(r.width, rect.width) << "the control keeps the size it was given";
    EXPECT_EQ(r.height, rect.height);
}

}  // namespace

TEST(Controls, ButtonAndCheckBoxClicksReachTheParentAndOnlyTheProgramSetsTheMark) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    Window* button = CreateButton(*panel.pane, {55, 110, 85, 24}, "Mise à jour");
    Window* checkBox = CreateCheckBox(*panel.pane, {55, 200, 85, 24}, "Grille", false);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(checkBox, nullptr);
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(WidgetOf(*button))), "Mise à jour");
    ExpectPlaced(*button, {55, 110, 85, 24});

    // GTK emits the click signal within this call, so the record can be read on the next line
    // without running the loop. Comparing with a list of one also catches a click told twice.
    gtk_button_clicked(GTK_BUTTON(WidgetOf(*button)));
    EXPECT_EQ(TellsOf(panel.pane).clicked, std::vector<Window*>{button});

    struct Step {
        int setBefore;  // -1: leave the mark alone
        bool expected;
    };
    // The mark starts false, and the first click leaves it so. It is then set to true and clicked,
    // and the third step clicks again without setting it: still true, so neither click flipped it.
    // The last step sets it back to false.
    for (const Step step : {Step{-1, false}, Step{1, true}, Step{-1, true}, Step{0, false}}) {
        if (step.setBefore >= 0) SetChecked(*checkBox, step.setBefore == 1);
        // Clearing after SetChecked drops whatever setting the mark may have told, so the list
        // below holds this step's click alone.
        ForgetTold();
        gtk_button_clicked(GTK_BUTTON(WidgetOf(*checkBox)));
        EXPECT_EQ(TellsOf(panel.pane).clicked, std::vector<Window*>{checkBox});
        EXPECT_EQ(IsChecked(*checkBox), step.expected) << "a click leaves the mark alone";
        // A GTK toggle button flips itself when clicked. Its own state is read beside IsChecked so
        // that the mark on screen and the one the program reads cannot drift apart unnoticed.
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(WidgetOf(*checkBox))) != 0,
                  step.expected)
            << "and the toolkit shows the program's mark";
    }
    Window* checked = CreateCheckBox(*panel.pane, {55, 230, 85, 24}, "Rectangles", true);
    EXPECT_TRUE(IsChecked(*checked));
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(WidgetOf(*checked))));
}

TEST(Controls, EditFieldsRightAlignedDigitsOnlyAsTypedAndTellingReturn) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    // The last argument makes the field digits-only: false for height, true for divisions. Both
    // start from "10", so the same keys typed in each show the difference.
    Window* height = CreateEditField(*panel.pane, {50, 27, 85, 15}, "10", false);
    Window* divisions = CreateEditField(*panel.pane, {70, 67, 65, 15}, "10", true);
    ASSERT_NE(height, nullptr);
    ASSERT_NE(divisions, nullptr);
    EXPECT_EQ(FieldText(*divisions), "10");
    EXPECT_TRUE(WxWindowOf(*divisions)->HasFlag(wxTE_RIGHT));
    ExpectPlaced(*height, {50, 27, 85, 15});

    // Typed: keys from the X server, as a user's.
    wxUIActionSimulator user;
    // The simulator works in screen coordinates, hence the pane's own corner. Five pixels in is
    // inside the pane but clear of both fields, which start at x 50 and x 70.
    const wxPoint corner = WxWindowOf(*panel.pane)->GetScreenPosition();
    user.MouseMove(corner.x + 5, corner.y + 5);
    for (Window* field : {divisions, height}) {
        FocusWindow(*field);
        // Focus may arrive only once the loop has run. Typing before that would send the keys
        // elsewhere, so the test stops here if the field never gets it.
        ASSERT_TRUE(PumpUntil([&] { return WxWindowOf(*field)->HasFocus(); }));
        // With the insertion point at the end, the typed text follows the "10" already there,
        // which the expected strings below rely on.
        static_cast<wxTextCtrl*>(WxWindowOf(*field))->SetInsertionPointEnd();
        // Mixes digits with a sign, a comma and a letter: the digits-only field keeps 2 and 5, so
        // "10" becomes "1025", while the other takes it whole and becomes "10-2,5a".
        user.Text("-2,5a");
        user.Char(WXK_RETURN);
        // Return is typed last, so once it is told the characters before it have been handled too.
        // The divisions field comes first and makes one entry, the height field makes the second.
        PumpUntil(
            [&] { return TellsOf(panel.pane).entered.size() == (field == height ? 2u : 1u); });
    }
    EXPECT_EQ(FieldText(*divisions), "1025") << "only the digits typed";
    EXPECT_EQ(FieldText(*height), "10-2,5a");
    EXPECT_EQ(TellsOf(panel.pane).entered, (std::vector<Window*>{divisions, height}));

    // Pasted: whole, for the program to judge.
    for (Window* field : {divisions, height}) {
        // Inserting through the editable interface involves no key press, so the digits-only field
        // accepts "-3" as well. The length -1 means up to the terminating null, and the position
        // counts characters, not bytes.
        GtkEditable* editable = GTK_EDITABLE(WidgetOf(*field));
        gint position = gtk_entry_get_text_length(GTK_ENTRY(editable));
        gtk_editable_insert_text(editable, "-3", -1, &position);
    }
    EXPECT_EQ(FieldText(*divisions), "1025-3");
    EXPECT_EQ(FieldText(*height), "10-2,5a-3");
    SetFieldText(*height, "Mémoire");
    EXPECT_EQ(FieldText(*height), "Mémoire") << "the text comes back whole, in UTF-8";
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(WidgetOf(*height))), "Mémoire");
    EXPECT_TRUE(TellsOf(panel.pane).clicked.empty()) << "typing is no click";
}

TEST(Controls, AChoiceShowsItsLabelsAndThePickTellsNobody) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    // The null ends the list: four entries, three labels.
    const char* const labels[] = {"au plus bas", "comblés", "découpés", nullptr};
    Window* choice = CreateChoice(*panel.pane, {20, 20, 120, 24}, labels, 1);
    ASSERT_NE(choice, nullptr);
    auto* shown = static_cast<wxChoice*>(WxWindowOf(*choice));
    ASSERT_EQ(shown->GetCount(), 3u);
    EXPECT_EQ(shown->GetString(2).utf8_string(), "découpés");
    EXPECT_EQ(ChoiceIndex(*choice), 1);
    EXPECT_EQ(shown->GetStringSelection().utf8_string(), "comblés");
    // Picked as the user would, through the toolkit.
    gtk_combo_box_set_active(GTK_COMBO_BOX(WidgetOf(*choice)), 2);
    // Lets the loop deliver anything the pick may have posted, so that the empty record checked at
    // the end means nobody was told.
    PumpFor(20);
    EXPECT_EQ(ChoiceIndex(*choice), 2);
    SetChoiceIndex(*choice, 0);
    EXPECT_EQ(shown->GetSelection(), 0);
    SetChoiceIndex(*choice, 7);
    EXPECT_EQ(ChoiceIndex(*choice), 0) << "a place it has not is ignored";
    EXPECT_TRUE(TellsOf(panel.pane).clicked.empty());
}

TEST(Controls, APaneThatAsksForTheMouseIsToldOfADragAndADoubleClick) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    TellMouse(*panel.pane);
    ForgetTold();
    wxUIActionSimulator user;
    const wxPoint corner = WxWindowOf(*panel.pane)->GetScreenPosition();
    // The pointer is placed before the button goes down. The loop runs between the simulated steps
    // so that each is handled at its own position rather than together with the next.
    user.MouseMove(corner.x + 30, corner.y + 40);
    PumpFor(50);
    user.MouseDown();
    PumpFor(50);
    user.MouseMove(corner.x + 90, corner.y + 70);
    PumpFor(50);
    user.MouseUp();
    ASSERT_TRUE(PumpUntil([&] {
        const auto& mouse = TellsOf(panel.pane).mouse;
        return !mouse.empty() && mouse.back().rfind("release", 0) == 0;
    }));
    const std::vector<std::string>& mouse = TellsOf(panel.pane).mouse;
    // The record was cleared before the pointer moved to 30,40, so a press in front shows that
    // moving with no button down was not told.
    EXPECT_EQ(mouse.front(), "press 30,40");
    // Searched for rather than expected at a fixed place, since the toolkit may report other moves
    // between the press and the release.
    EXPECT_NE(std::find(mouse.begin(), mouse.end(), "move 90,70"), mouse.end());
    EXPECT_EQ(mouse.back(), "release 90,70");
    ForgetTold();
    // The pointer is still where the drag left it, hence 90,70. A double click also brings
    // ordinary presses and releases, so its entry is searched for among them.
    user.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] {
        const auto& told = TellsOf(panel.pane).mouse;
        return std::find(told.begin(), told.end(), "double 90,70") != told.end();
    }));
}
