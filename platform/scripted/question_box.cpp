// The yes/no question box answered from a script.
#include "platform/message_box.h"
#include "platform/scripted.h"
#include "platform/scripted_questions.h"

namespace platform::scripted {

// Records each yes/no question in the same list as message boxes, so their relative order is kept,
// then runs the hooks and consumes one scripted answer.
std::deque<int> questionAnswers;

}  // namespace platform::scripted

namespace platform {

int AskYesNo(WindowHandle owner, const char* text, const char* caption) {
    using namespace scripted;
    ShownBox box{owner, text ? text : "", caption ? caption : "", caption != nullptr,
                 MB_YESNO | MB_ICONQUESTION};
    boxes.push_back(box);
    if (onBoxShown) onBoxShown(box);
    if (whileBoxOpen) whileBoxOpen(box);
    // Checked after the hooks, so whileBoxOpen can still queue the answer to this very question.
    if (questionAnswers.empty()) return 0;
    const int answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer != 0;
}

}  // namespace platform
