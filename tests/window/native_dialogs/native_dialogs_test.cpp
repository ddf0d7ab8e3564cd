// The native file dialogs and boxes on the real toolkit, answered from a
// timer while they are open: the state a dialog starts from shows in it, and
// what the user chose comes back in the state.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// Waits for a dialog of the given GTK type to be shown (a file chooser: and
// to have taken its folder, which it does after it is shown), then acts on
// it; runs in whatever loop the dialog's modality runs.
bool Settled(GtkWidget* dialog) {
    // Other dialogs are ready as soon as they are mapped; only a file chooser has a folder to wait
    // for.
    if (!GTK_IS_FILE_CHOOSER(dialog)) return true;
    // The chooser hands out a newly allocated string, or null while it has no folder yet, and
    // g_free accepts both.
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    g_free(folder);
    return folder != nullptr;
}

// Call this before the function that opens the dialog, since that one blocks until the dialog is
// answered. A timer looks every 20 ms from inside the dialog's own loop and runs act once. The
// caller's locals may be captured by reference because the blocking call keeps them alive. Type
// must be the C type that matches the GType given, as the cast below does not check it.
template <typename Type>
void WhenShown(GType type, std::function<void(Type*)> act) {
    // Lives on the heap because the timer fires after WhenShown has returned. The callback is a
    // plain function pointer that captures nothing, so this is all it gets.
    struct Pending {
        GType type;
        std::function<void(Type*)> act;
    };
    g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<Pending*>(data);
            GList* toplevels = gtk_window_list_toplevels();
            GtkWidget* found = nullptr;
            for (GList* w = toplevels; w; w = w->next) {
                // GTK also lists toplevels that are hidden, so matching the type is not enough:
                // the window must be mapped and settled before anything is read from it.
                if (G_TYPE_CHECK_INSTANCE_TYPE(w->data, pending->type) &&
                    gtk_widget_get_mapped(GTK_WIDGET(w->data)) && Settled(GTK_WIDGET(w->data))) {
                    found = GTK_WIDGET(w->data);
                }
            }
            // Frees the list cells only; the windows belong to the toolkit.
            g_list_free(toplevels);
            // Not up yet: the timer and its Pending are kept for another try 20 ms later.
            if (!found) return G_SOURCE_CONTINUE;
            // Acting comes before the delete, since act itself lives in Pending. Returning
            // G_SOURCE_REMOVE then stops the timer, so the freed pointer is not used again.
            pending->act(reinterpret_cast<Type*>(found));
            delete pending;
            return G_SOURCE_REMOVE;
        },
        new Pending{type, std::move(act)});
}

// Gives the names in the order the user sees them. They are copied because the filter keeps the
// strings, while the list cells are the caller's to free.
std::vector<std::string> FilterNames(GtkFileChooser* chooser) {
    std::vector<std::string> names;
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* f = filters; f; f = f->next) {
        names.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
    }
    g_slist_free(filters);
    return names;
}

// The order matters: a dialog's filterIndex is a place in this array, so 1 is the Anim8or entry
// and 2 the Videoscape/Wavefront one.
const FileFilter saveFilters[] = {
    {"Tous les fichiers (*.*)", "*.*"},
    {"Fichiers Anim8or (*.an8)", "*.an8"},
    {"Fichiers Videoscape/Wavefront (*.obj)", "*.obj"},
};

}  // namespace

TEST(NativeDialogs, SaveDialogStartsFromItsStateAndWritesTheChoiceBack) {
    REQUIRE_DISPLAY();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kelvarion-native-dialog";
    // The folder has to exist for the chooser to start in it. The file ancien.an8 is not created,
    // as a save dialog only shows its name.
    std::filesystem::create_directories(folder);
    FileDialogState state{(folder / "ancien.an8").string(), 1};
    // Everything is copied out while the dialog is open and checked after RunFileDialog returns,
    // when the chooser can no longer be relied on.
    struct Seen {
        GtkFileChooserAction action;
        std::vector<std::string> filters;
        std::string filter, folder, name, title;
        bool overwritePrompt;
    } seen{};
    WhenShown<GtkFileChooser>(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkFileChooser* chooser) {
        seen.action = gtk_file_chooser_get_action(chooser);
        seen.filters = FilterNames(chooser);
        seen.filter = gtk_file_filter_get_name(gtk_file_chooser_get_filter(chooser));
        // Both this and the name below are allocated for the caller and may be null, which a
        // std::string cannot be built from, hence the empty fallback and the g_free.
        gchar* current = gtk_file_chooser_get_current_folder(chooser);
        seen.folder = current ? current : "";
        g_free(current);
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        seen.name = name ? name : "";
        g_free(name);
        seen.title = gtk_window_get_title(GTK_WINDOW(chooser));
        seen.overwritePrompt = gtk_file_chooser_get_do_overwrite_confirmation(chooser);
        // The user picks the third type and types a new name.
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        // Place 2 counted from 0 is the third filter, which must come back as filterIndex 2.
        gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, 2)));
        g_slist_free(filters);
        gtk_file_chooser_set_current_name(chooser, "nouveau.obj");
        // Answers as the accept button would, which ends the dialog's loop and lets RunFileDialog
        // return.
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    });
    ASSERT_TRUE(RunFileDialog(FileDialogKind::Save, saveFilters, 3, state));

    EXPECT_EQ(seen.action, GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_EQ(seen.filters,
              (std::vector<std::string>{"Tous les fichiers (*.*)", "Fichiers Anim8or (*.an8)",
                                        "Fichiers Videoscape/Wavefront (*.obj)"}));
    EXPECT_EQ(seen.filter, "Fichiers Anim8or (*.an8)") << "the index counts from 0";
    EXPECT_EQ(seen.folder, folder.string());
    EXPECT_EQ(seen.name, "ancien.an8");
    EXPECT_EQ(seen.title, "Enregistrer sous");
    EXPECT_TRUE(seen.overwritePrompt);

    EXPECT_EQ(state.path, (folder / "nouveau.obj").string());
    EXPECT_EQ(state.filterIndex, 2);
}

TEST(NativeDialogs, OpenDialogCancelledLeavesItsStateAlone) {
    REQUIRE_DISPLAY();
    const FileFilter imageFilter = {"Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)",
                                    "*.bmp;*.jpg;*.gif;*.wmf"};
    const std::string before =
        (std::filesystem::temp_directory_path() / "kelvarion-native-dialog" / "ancienne.jpg")
            .string();
    FileDialogState state{before, 0};
    std::vector<std::string> filters;
    // Starts as the opposite of what is expected, so that Open can only have come from the dialog
    // itself.
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_SAVE;
    // The names the image filter lets through, whatever their case.
    const char* const names[] = {"photo.jpg", "IMG_0001.JPG", "Carte.Wmf", "a.GIF",
                                 "b.bmp",     "notes.txt",    "jpg"};
    std::vector<std::string> shown;
    WhenShown<GtkFileChooser>(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkFileChooser* chooser) {
        action = gtk_file_chooser_get_action(chooser);
        filters = FilterNames(chooser);
        GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
        for (const char* name : names) {
            // The contains flag tells GTK which fields are filled in. With the display name alone,
            // the filter can be asked about files that do not exist on disk.
            GtkFileFilterInfo info{};
            info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
            info.display_name = name;
            if (filter && gtk_file_filter_filter(filter, &info)) shown.push_back(name);
        }
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    });
    // A single filter is passed as an array of one. Five of the seven names get through it:
    // notes.txt has another extension, and "jpg" has no dot before it.
    EXPECT_FALSE(RunFileDialog(FileDialogKind::Open, &imageFilter, 1, state));
    EXPECT_EQ(action, GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_EQ(filters, std::vector<std::string>{"Toutes les images (*.bmp,*.jpg,*.gif,*.wmf)"});
    EXPECT_EQ(shown, (std::vector<std::string>{"photo.jpg", "IMG_0001.JPG", "Carte.Wmf", "a.GIF",
                                               "b.bmp"}));
    EXPECT_EQ(state.path, before);
    EXPECT_EQ(state.filterIndex, 0);
}

TEST(NativeDialogs, MessageBoxesShowTheirCaptionAndIconAndQuestionsTheAnswer) {
    REQUIRE_DISPLAY();
    struct Case {
        BoxIcon icon;
        const char* caption;
        GtkMessageType type;
        const char* title;
    };
    // Each box must carry its icon's GTK message type and its caption as title. The last case
    // gives no caption and expects the title "Erreur" instead.
    const Case cases[] = {
        {BoxIcon::Error, "MainWindow", GTK_MESSAGE_ERROR, "MainWindow"},
        {BoxIcon::Warning, "ERROR", GTK_MESSAGE_WARNING, "ERROR"},
        {BoxIcon::Information, "Info", GTK_MESSAGE_INFO, "Info"},
        {BoxIcon::None, nullptr, GTK_MESSAGE_OTHER, "Erreur"},
    };
    for (const Case& c : cases) {
        // None of the cases expects a question, so a box that was never seen fails the check below
        // rather than passing on a leftover value.
        GtkMessageType type = GTK_MESSAGE_QUESTION;
        std::string title, text;
        WhenShown<GtkDialog>(GTK_TYPE_MESSAGE_DIALOG, [&](GtkDialog* box) {
            g_object_get(box, "message-type", &type, nullptr);
            title = gtk_window_get_title(GTK_WINDOW(box));
            gchar* shown = nullptr;
            // Reading a string property gives a copy that the reader must free.
            g_object_get(box, "text", &shown, nullptr);
            text = shown ? shown : "";
            g_free(shown);
            gtk_dialog_response(box, GTK_RESPONSE_OK);
        });
        ShowMessage("Il n'y a rien à exporter", c.caption, c.icon);
        EXPECT_EQ(type, c.type) << c.title;
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, "Il n'y a rien à exporter");
    }
    // Yes must come back as true and No as false, so both answers are tried.
    for (const auto& [response, answer] :
         {std::pair{GTK_RESPONSE_YES, true}, std::pair{GTK_RESPONSE_NO, false}}) {
        GtkMessageType type = GTK_MESSAGE_OTHER;
        // A structured binding cannot be captured directly in C++17, so the response is copied
        // into a variable of the lambda's own.
        WhenShown<GtkDialog>(GTK_TYPE_MESSAGE_DIALOG, [&type, response = response](GtkDialog* box) {
            g_object_get(box, "message-type", &type, nullptr);
            gtk_dialog_response(box, response);
        });
        EXPECT_EQ(AskYesNo("Remplacer ?", "Confirmer l'enregistrement"), answer);
        EXPECT_EQ(type, GTK_MESSAGE_QUESTION);
    }
}
