// Scripted answers of the yes/no question box (platform_scripted). Each
// question is recorded in platform::scripted::boxes with the style
// MB_YESNO | MB_ICONQUESTION, told to onBoxShown and whileBoxOpen like a
// message box, and answered from the front of questionAnswers.
#pragma once

#include <deque>

namespace platform::scripted {

// 1 Yes, 0 No; a question with none left is answered No.
extern std::deque<int> questionAnswers;

}  // namespace platform::scripted
