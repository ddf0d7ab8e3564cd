// Message boxes that are only recorded and file dialogs that answer from a
// script, for tests that must not wait for a user.
#include "platform/scripted.h"
#include "platform/scripted_questions.h"

namespace platform::scripted {

// Replaces message boxes and file dialogs with calls that return without waiting for a user. Each
// call is first recorded in the shared lists, then passed to the hooks; a dialog then consumes the
// front of dialogAnswers, while a message box always returns 1.
std::vector<ShownBox> boxes;
std::vector<DialogCall> dialogCalls;
std::deque<DialogAnswer> dialogAnswers;
void (*whileBoxOpen)(const ShownBox& box) = nullptr;
void (*onBoxShown)(const ShownBox& box) = nullptr;
void (*onDialogShown)(const DialogCall& call) = nullptr;

void Reset() {
    boxes.clear();
    dialogCalls.clear();
    dialogAnswers.clear();
    questionAnswers.clear();
    whileBoxOpen = nullptr;
}

}  // namespace platform::scripted

namespace platform {

int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) {
    using namespace scripted;
    ShownBox box{owner, text ? text : "", caption ? caption : "", caption != nullptr, style};
    boxes.push_back(box);
    if (onBoxShown) onBoxShown(box);
    if (whileBoxOpen) whileBoxOpen(box);
    return 1;  // IDOK
}

namespace {

int RunDialog(bool save, FileDialogRecord& record) {
    using namespace scripted;
    // The copied record still points at the caller's string, which a confirmed answer overwrites,
    // so initialPath keeps its text from before.
    DialogCall call{save, record, record.lpstrFile ? *record.lpstrFile : std::string()};
    dialogCalls.push_back(call);
    if (onDialogShown) onDialogShown(call);
    if (dialogAnswers.empty()) return 0;
    DialogAnswer answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    // The answer is already popped, so a cancel or a record without lpstrFile uses one up too.
    if (!answer.confirm || !record.lpstrFile) return 0;
    *record.lpstrFile = answer.path;
    // The title is what follows the last slash: "/a/b.txt" gives "b.txt".
    if (record.lpstrFileTitle) {
        std::size_t slash = answer.path.find_last_of('/');
        *record.lpstrFileTitle =
            slash == std::string::npos ? answer.path : answer.path.substr(slash + 1);
    }
    if (answer.filterIndex != 0) record.nFilterIndex = answer.filterIndex;
    return 1;
}

}  // namespace

int GetOpenFileName(FileDialogRecord& record) { return RunDialog(false, record); }
int GetSaveFileName(FileDialogRecord& record) { return RunDialog(true, record); }

}  // namespace platform
