#include "cli/ramp_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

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
    return "Palette inconnue : " + Quoted(given) + " ; les palettes sont " + BuiltInRampNames() +
           ", ou un fichier de couleurs";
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
        message = "Impossible de lire la palette " + Quoted(given) + " : " + std::strerror(errno);
        return RampLoading::Unreadable;
    }
    if (text.size() > kMaxRampBytes) {
        message = "Palette refusée : " + Quoted(given) +
                  " dépasse 1 Mo ; ce n'est pas un "
                  "fichier de couleurs";
        return RampLoading::Refused;
    }
    int badLine = 0;
    std::optional<ColourRamp> parsed = ParseColourRamp(text, badLine);
    if (!parsed) {
        message = badLine == 0 ? "Palette refusée : " + Quoted(given) + " ne donne aucune couleur"
                               : "Palette refusée : " + Quoted(given) + ", ligne " +
                                     std::to_string(badLine) +
                                     " ; il faut une hauteur, NN% ou nv, puis R G B [A] de 0 à 255";
        return RampLoading::Refused;
    }
    ramp = std::move(*parsed);
    return RampLoading::Loaded;
}
