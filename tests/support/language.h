// A test in another language than the French of the others: the process's
// messages in that language while the object lives, French again after.
#pragma once

#include <clocale>
#include <cstdlib>

#include "platform/translation.h"

namespace test_support {

class ScopedLanguage {
public:
    // language: a name of po/LINGUAS ("en"), as LANGUAGE takes it.
    explicit ScopedLanguage(const char* language) {
        setenv("LANGUAGE", language, 1);
        StartTranslations();
        // LANGUAGE counts only over a locale other than C.
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    ~ScopedLanguage() {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

}  // namespace test_support
