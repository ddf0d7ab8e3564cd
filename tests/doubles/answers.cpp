// Message boxes, questions and file dialogs answered from the tests' script.
#include "tests/doubles/answers.h"

namespace doubles {

// Answers the program's boxes and file dialogs from queues filled beforehand, so that no test
// waits for a user. Messages and questions pass through Open, which records them and runs the
// whileBoxOpen hook; questions and dialogs then take the front of their own queue. All of it is
// global state emptied by ResetAnswers, without which an unused answer goes to the next question
// or dialog.
std::vector<ShownBox> boxes;
std::deque<bool> questionAnswers;
std::function<void(const ShownBox&)> whileBoxOpen;
std::vector<DialogCall> dialogs;
std::deque<DialogAnswer> dialogAnswers;

void ResetAnswers() {
    boxes.clear();
    questionAnswers.clear();
    whileBoxOpen = nullptr;
    dialogs.clear();
    dialogAnswers.clear();
}

namespace {

void Open(ShownBox box) {
    boxes.push_back(box);
    // A copy: the hook may open boxes of its own.
    if (auto hook = whileBoxOpen) hook(box);
}

}  // namespace

}  // namespace doubles

namespace platform {

using namespace doubles;

void ShowMessage(const char* text, const char* caption, BoxIcon icon) {
    Open({text ? text : "", caption ? caption : "", caption != nullptr, icon, false});
}

bool AskYesNo(const char* text, const char* caption) {
    Open({text ? text : "", caption ? caption : "", caption != nullptr, BoxIcon::None, true});
    // Read after Open, so that the hook can still queue the answer to the question it is shown.
    if (questionAnswers.empty()) return false;
    const bool yes = questionAnswers.front();
    questionAnswers.pop_front();
    return yes;
}

void ShowLongText(const char* text, const char* caption) {
    Open({text ? text : "", caption ? caption : "", caption != nullptr, BoxIcon::Information,
          false});
}

bool RunFileDialog(FileDialogKind kind, const FileFilter* filters, int filterCount,
                   FileDialogState& state) {
    DialogCall call{kind, {}, state};
    for (int i = 0; i < filterCount; ++i)
        call.filters.emplace_back(filters[i].description, filters[i].patterns);
    dialogs.push_back(std::move(call));
    if (dialogAnswers.empty()) return false;
    const DialogAnswer answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (!answer.confirm) return false;
    std::string extension;
    const std::size_t slash = state.path.rfind('/');
    const std::size_t dot = state.path.rfind('.');
    // A dot counts after the last slash only: "/a.b/map" has no extension, while "/a/map.stl"
    // turns the answer "/t/new" into "/t/new.stl".
    if (answer.overStem && dot != std::string::npos &&
        (slash == std::string::npos || dot > slash)) {
        extension = state.path.substr(dot);
    }
    state.path = answer.path + extension;
    if (answer.filterIndex >= 0) state.filterIndex = answer.filterIndex;
    return true;
}

}  // namespace platform
