// The scripted message boxes, questions and file dialogs (library
// kelvarion_test_answers): what opened, recorded as it opened, and the
// answers given. Holds no window, so that the window tests can answer the
// dialogs while their windows are real.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace doubles {

// Message boxes and questions, recorded as they open.
struct ShownBox {
    std::string text;
    std::string caption;  // empty for the default caption
    bool hasCaption;
    platform::BoxIcon icon;  // None for a question
    bool question;           // AskYesNo
};
extern std::vector<ShownBox> boxes;
extern std::deque<bool> questionAnswers;  // true: Yes; a question with none left: No
// Runs while a box or question is open, as if the user acted before answering.
extern std::function<void(const ShownBox&)> whileBoxOpen;

// File dialogs.
struct DialogCall {
    platform::FileDialogKind kind;
    std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
    platform::FileDialogState state;                           // as the dialog received it
};
struct DialogAnswer {
    std::string path;
    int filterIndex = -1;  // -1 keeps the state's
    bool confirm = true;
    // Typed over the stem of the proposed name, as GTK's Save dialog selects
    // it: path gets the proposed name's extension.
    bool overStem = false;
};
inline DialogAnswer Cancel() { return {"", -1, false}; }
extern std::vector<DialogCall> dialogs;
extern std::deque<DialogAnswer> dialogAnswers;  // a dialog with none left cancels

// Forgets every box, dialog, answer and hook.
void ResetAnswers();

}  // namespace doubles
