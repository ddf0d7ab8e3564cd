#include "cli/ramp_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

// A colour file holds a few lines; anything larger is no colour file.
constexpr std::size_t kMaxRampBytes = 1 << 20;

}  // namespace

std::optional<std::string> RampNameRefusal(const std::string& given) {
    if (BuiltInRamp(given)) return std::nullopt;
    std::error_code error;
    if (std::filesystem::exists(given, error) || given.find_first_of("/.") != std::string::npos) {
        return std::nullopt;
    }
    // TRANSLATORS: the name given, then the built-in ramps' names, which the
    // user types as they are.
    return Filled(_("Palette inconnue : {} ; les palettes sont {}, ou un fichier de couleurs"),
                  {Quoted(given), BuiltInRampNames()});
}

RampLoading LoadRamp(const std::string& given, ColourRamp& ramp, std::string& message) {
    if (std::optional<ColourRamp> named = BuiltInRamp(given.empty() ? "land" : given)) {
        ramp = std::move(*named);
        return RampLoading::Loaded;
    }
    if (std::optional<std::string> refusal = RampNameRefusal(given)) {
        message = std::move(*refusal);
        return RampLoading::Refused;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(given.c_str(), "rb"),
                                                               std::fclose);
    std::string text;
    if (file) {
        text.resize(kMaxRampBytes + 1);
        text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    }
    if (!file || std::ferror(file.get())) {
        const char* reason = std::strerror(errno);
        // TRANSLATORS: a file's name, then the system's reason.
        message = Filled(_("Impossible de lire la palette {} : {}"), {Quoted(given), reason});
        return RampLoading::Unreadable;
    }
    if (text.size() > kMaxRampBytes) {
        message =
            Filled(_("Palette refusée : {} dépasse 1 Mo ; ce n'est pas un fichier de couleurs"),
                   {Quoted(given)});
        return RampLoading::Refused;
    }
    int badLine = 0;
    std::optional<ColourRamp> parsed = ParseColourRamp(text, badLine);
    if (!parsed) {
        if (badLine == 0) {
            message = Filled(_("Palette refusée : {} ne donne aucune couleur"), {Quoted(given)});
            return RampLoading::Refused;
        }
        const char* pattern =
            // TRANSLATORS: a file's name, then the number of its line refused;
            // "nv" is the word a colour file gives for the holes, as it is.
            // xgettext:no-c-format
            _("Palette refusée : {}, ligne {} ; il faut une hauteur, NN% ou nv, puis R G B [A] "
              "de 0 à 255");
        message = Filled(pattern, {Quoted(given), std::to_string(badLine)});
        return RampLoading::Refused;
    }
    ramp = std::move(*parsed);
    return RampLoading::Loaded;
}
