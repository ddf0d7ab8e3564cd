// The user's language for every text shown. The texts are written in French,
// the source language; a catalogue of po/ gives them in another language. A
// text without a translation, or a C, POSIX or French locale, shows the
// French as written.
#pragma once

#include <cstdint>

// Marks a French text for the catalogue where it is only stored (a table's
// row), to be passed through _() where it is shown.
#define N_(text) text
// text in the user's language.
#define _(text) Translated(text)
// The same, for a text that means two things: context tells the catalogue
// which. The French shown is text.
#define C_(context, text) TranslatedIn(context, text)
// One of two texts by count, as the user's language chooses between the
// singular and the plural; French takes the singular for 0 and 1.
#define P_(singular, plural, count) TranslatedByCount(singular, plural, count)

// text in the user's language; text itself when the catalogue has none, and
// "" for "". The result lives as long as the program.
const char* Translated(const char* text);

// text as translated in context; text itself when the catalogue has none.
const char* TranslatedIn(const char* context, const char* text);

// singular or plural as the user's language chooses for count.
const char* TranslatedByCount(const char* singular, const char* plural, std::uintmax_t count);

// Chooses the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as GNU
// programs do (a C or POSIX locale keeps the French), and finds the
// catalogues: share/locale beside the program's folder, else where the
// build installs them. A language the system has no locale for is still
// honoured. Call it at start, before any thread, and again after changing
// those variables. Numbers and the bytes of files never depend on it.
void StartTranslations();
