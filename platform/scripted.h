// Test backends for what a user answers: scripted file dialogs and recorded
// message boxes (platform_scripted). Linked by the headless shell tests and by
// the window tests, which otherwise run the real toolkit.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace platform::scripted {

struct ShownBox {
    WindowHandle owner;
    std::string text;
    std::string caption;  // empty for the default caption
    bool hasCaption;
    unsigned style;
};

struct DialogCall {
    bool save;             // GetSaveFileName, else GetOpenFileName
    FileDialogRecord seen; // the record as the dialog received it
    std::string initialPath;
};

// One answer of a dialog: a path (confirmed) or cancel.
struct DialogAnswer {
    bool confirm;
    std::string path;
    std::uint32_t filterIndex;  // written back into nFilterIndex (0: keep)
};

extern std::vector<ShownBox> boxes;
extern std::vector<DialogCall> dialogCalls;
extern std::deque<DialogAnswer> dialogAnswers;  // a dialog with none left cancels

// Called while a box is open, as if the user acted before pressing OK.
extern void (*whileBoxOpen)(const ShownBox& box);

// Told of each box and dialog as it opens, after it is recorded above; the
// recording fake of the window system puts them in its own log this way.
// Reset leaves them alone.
extern void (*onBoxShown)(const ShownBox& box);
extern void (*onDialogShown)(const DialogCall& call);

// Empties the records and the answers and clears whileBoxOpen.
void Reset();

}  // namespace platform::scripted
