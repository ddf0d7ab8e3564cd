#include "platform/translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kDomain = "kelvarion";

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The locale name the user asked for messages, as setlocale reads it.
const char* AskedLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = Variable(name)) return value;
    return nullptr;
}

bool IsCLocale(const char* name) {
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

std::filesystem::path CatalogueFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path beside = program.parent_path().parent_path() / "share" / "locale";
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return KELVARION_LOCALE_DIR;
}

}  // namespace

const char* Translated(const char* text) {
    if (text == nullptr || *text == '\0') return text;
    return dgettext(kDomain, text);
}

const char* TranslatedIn(const char* context, const char* text) {
    // The catalogue keys a text in context as "context\4text".
    std::string key = std::string(context) + '\4' + text;
    const char* found = dgettext(kDomain, key.c_str());
    return found == key.c_str() ? text : found;
}

const char* TranslatedByCount(const char* singular, const char* plural, std::uintmax_t count) {
    const char* found = dngettext(kDomain, singular, plural, static_cast<unsigned long>(count));
    if (found == singular || found == plural) return count > 1 ? plural : singular;
    return found;
}

void StartTranslations() {
    if (std::setlocale(LC_MESSAGES, "") == nullptr) {
        // The locale is not generated on this system; gettext still finds a
        // language by its name in LANGUAGE over a C.UTF-8 locale.
        const char* asked = AskedLocale();
        if (asked != nullptr && !IsCLocale(asked) &&
            std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr && Variable("LANGUAGE") == nullptr)
            setenv("LANGUAGE", asked, 1);
    }
    bindtextdomain(kDomain, CatalogueFolder().c_str());
    // The catalogues' texts as they are, whatever the locale's character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
}
