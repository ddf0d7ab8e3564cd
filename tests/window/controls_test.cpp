// The standard controls on the real toolkit: clicks reach the parent as
// WM_COMMAND, a check box keeps the mark the program set, a digits-only field
// keeps digits whatever reaches it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "platform/wx/wx_records.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

GtkWidget* WidgetOf(WindowHandle control) {
    return static_cast<GtkWidget*>(WxWindowOf(control)->GetHandle());
}

std::vector<SeenMessage> CommandsTo(WindowHandle window) {
    std::vector<SeenMessage> commands;
    for (const SeenMessage& m : seen) {
        if (m.window == window && m.message == WM_COMMAND) commands.push_back(m);
    }
    return commands;
}

std::string TextOf(WindowHandle window) {
    char buffer[64];
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

struct Panel {
    WindowGuard frame;
    WindowHandle pane;
};

Panel MakePanel() {
    RegisterTestClasses();
    WindowHandle frame = CreateWindow("TestFrame", "Contrôles", WS_OVERLAPPEDWINDOW,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, 0);
    WindowHandle pane =
        CreateWindow("TestPane", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 250, frame, 0);
    ShowWindow(frame, SW_SHOW);
    PumpUntil([&] { return WxWindowOf(frame)->IsShownOnScreen(); });
    return {{frame}, pane};
}

}  // namespace

TEST(Controls, ButtonAndCheckBoxClicksReachTheParentAndOnlyTheProgramSetsTheMark) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    const WindowHandle button = CreateWindow("button", "Mise à jour", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                             55, 110, 85, 24, panel.pane, 3);
    const WindowHandle checkBox = CreateWindow("button", "Grille", WS_CHILD | WS_VISIBLE | BS_CHECKBOX,
                                               55, 200, 85, 24, panel.pane, 6);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(TextOf(button), "Mise à jour");
    const wxRect placed = WxWindowOf(button)->GetRect();
    EXPECT_EQ(placed, wxRect(55, 110, 85, 24)) << "the control keeps the size it was given";

    seen.clear();
    gtk_button_clicked(GTK_BUTTON(WidgetOf(button)));
    auto commands = CommandsTo(panel.pane);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 3u | BN_CLICKED << 16);
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LParam>(button));

    struct Step {
        int setBefore;  // -1: leave the mark alone
        int expected;
    };
    for (const Step step : {Step{-1, 0}, Step{1, 1}, Step{-1, 1}, Step{0, 0}}) {
        if (step.setBefore >= 0) SetCheck(checkBox, step.setBefore);
        seen.clear();
        gtk_button_clicked(GTK_BUTTON(WidgetOf(checkBox)));
        commands = CommandsTo(panel.pane);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, 6u);
        EXPECT_EQ(commands[0].lParam, reinterpret_cast<LParam>(checkBox));
        EXPECT_EQ(GetCheck(checkBox), step.expected) << "a click leaves the mark alone";
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(WidgetOf(checkBox))) ? 1 : 0,
                  step.expected)
            << "and the toolkit shows the program's mark";
    }
}

TEST(Controls, EditFieldsRightAlignedAndDigitsOnly) {
    REQUIRE_DISPLAY();
    Panel panel = MakePanel();
    const WindowHandle height = CreateWindow("EDIT", "10", WS_CHILD | WS_VISIBLE | ES_RIGHT,
                                             50, 27, 85, 15, panel.pane, 0);
    const WindowHandle divisions = CreateWindow("EDIT", "10", WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_RIGHT,
                                                70, 67, 65, 15, panel.pane, 1);
    ASSERT_NE(height, nullptr);
    ASSERT_NE(divisions, nullptr);
    EXPECT_EQ(TextOf(divisions), "10");
    EXPECT_TRUE(WxWindowOf(divisions)->HasFlag(wxTE_RIGHT));
    EXPECT_EQ(WxWindowOf(height)->GetRect(), wxRect(50, 27, 85, 15));

    struct Case {
        const char* inserted;  // as typed or pasted at the end
        const char* divisionsAfter;
        const char* heightAfter;
    };
    const Case cases[] = {
        {"5", "105", "105"},
        {"-3", "1053", "105-3"},        // a pasted minus sign is refused
        {"2.5e1x", "1053251", "105-32.5e1x"},
    };
    for (const Case& c : cases) {
        for (WindowHandle field : {divisions, height}) {
            GtkEditable* editable = GTK_EDITABLE(WidgetOf(field));
            gint position = gtk_entry_get_text_length(GTK_ENTRY(editable));
            gtk_editable_insert_text(editable, c.inserted, -1, &position);
        }
        EXPECT_EQ(TextOf(divisions), c.divisionsAfter) << "after " << c.inserted;
        EXPECT_EQ(TextOf(height), c.heightAfter) << "after " << c.inserted;
    }
    char nine[10];
    EXPECT_EQ(GetWindowText(height, nine, sizeof nine), 9);
    EXPECT_STREQ(nine, "105-32.5e");
}
