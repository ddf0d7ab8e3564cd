/*
 * Converts between the text of the "Bandes" field and a list of levels. ReadBandLevels cuts the
 * text at semicolons and checks each piece in turn, stopping at the first one it refuses with a
 * message that quotes the whole text. BandLevelsText goes the other way, joining the levels with
 * semicolons.
 */
#include "shell/band_levels.h"

#include <charconv>
#include <cmath>

#include "platform/translation.h"
#include "terrain/setting_table.h"
#include "terrain/shown_numbers.h"
#include "terrain/terrain_settings.h"
#include "terrain/whole_number.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text that is empty or all blanks has no first character to start from and gives an empty
    // view.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> ReadBandLevels(std::string_view text, std::vector<double>& levels) {
    std::vector<double> read;
    // Blank text is a valid answer meaning no bands, so it clears levels instead of being refused.
    if (Trimmed(text).empty()) {
        levels.clear();
        return std::nullopt;
    }
    // For "0,2; 0,5" the first pass reads 0.2 and leaves " 0,5"; the second trims that, reads 0.5,
    // finds no semicolon and ends.
    for (std::string_view rest = text;;) {
        const std::size_t semicolon = rest.find(';');
        std::string number(Trimmed(rest.substr(0, semicolon)));
        if (const std::size_t comma = number.find(','); comma != std::string::npos)
            number[comma] = '.';
        double level = 0.0;
        if (ParseWholeNumber(std::string_view(number), level) != std::errc() ||
            !std::isfinite(level)) {
            // TRANSLATORS: {} is what was typed in the field "Bandes".
            return FilledRefusal(_("Bandes : {} est invalide ; il faut des niveaux séparés par des "
                                   "points-virgules, comme 0,2;0,5."),
                                 text);
        }
        if (!LevelAccepted(level))
            return FilledRefusal(_("Bandes : {} est refusé ; il faut des niveaux de 0 à 1."), text);
        // Comparing with the last level is enough, as those before it are smaller: "0,5;0,2;0,5"
        // is already refused at 0,2.
        if (!read.empty() && level == read.back())
            return FilledRefusal(_("Bandes : {} est refusé ; un niveau est donné deux fois."),
                                 text);
        if (!read.empty() && level < read.back())
            return FilledRefusal(
                _("Bandes : {} est refusé ; les niveaux doivent aller en croissant."), text);
        read.push_back(level);
        if (semicolon == std::string_view::npos) break;
        rest = rest.substr(semicolon + 1);
    }
    // Reached only when every piece was accepted, so a refusal never leaves levels half replaced.
    levels = std::move(read);
    return std::nullopt;
}

std::string BandLevelsText(const std::vector<double>& levels) {
    std::string text;
    for (const double level : levels) {
        // The shortest that reads back the same, whatever the locale.
        char buffer[32];
        // to_chars writes no terminating null, so the string is cut at written.ptr.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, level);
        if (!text.empty()) text += ';';
        text += ShownDecimal(std::string(buffer, written.ptr));
    }
    return text;
}
