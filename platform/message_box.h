// Modal message boxes with one OK button, and a yes/no question. Backends:
// wxWidgets and the scripted boxes of the tests; the converter tells its
// messages on standard error itself.
#pragma once

namespace platform {

enum class BoxIcon { None, Error, Warning, Information };

// caption null: the platform's default caption. Returns when the box is closed.
void ShowMessage(const char* text, const char* caption, BoxIcon icon);

// The question with the buttons Yes and No (No the default) and the question
// icon. True when the user answered Yes.
bool AskYesNo(const char* text, const char* caption);

// A long text to read, in a window of its own that scrolls, with one OK
// button. Returns when it is closed.
void ShowLongText(const char* text, const char* caption);

}  // namespace platform
