/*
 * Reads the command line in two independent passes: ReadStartArguments picks the action and
 * StartFile the file to open, and for both "--" ends the options. The two text functions build
 * translated messages and return them, leaving the printing to the caller.
 */
#include "shell/start_arguments.h"

#include <string>
#include <string_view>

#include "platform/translation.h"

StartAction ReadStartArguments(int count, const char* const* arguments) {
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "--") break;
        // The first option found wins: "--version --help" shows the version. Files and unknown
        // options are passed over.
        if (argument == "-h" || argument == "--help") return StartAction::ShowHelp;
        if (argument == "--version") return StartAction::ShowVersion;
    }
    return StartAction::Window;
}

// The arguments must come without the program's name, which would otherwise be taken as the file.
// The result points into the caller's array.
const char* StartFile(int count, const char* const* arguments) {
    bool optionsEnded = false;
    for (int i = 0; i < count; ++i) {
        if (arguments[i] == nullptr) continue;
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            // Only the first "--" is dropped: "-- -a.png" gives "-a.png", and a second "--" would
            // itself be the file. Before it, unknown options are skipped, while "-" alone and an
            // empty argument count as files; testing empty first keeps argument[0] in range.
            optionsEnded = true;
        } else if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            return arguments[i];
        }
    }
    return nullptr;
}

std::string ProgramUsageText() {
    return std::string(_("Utilisation : kelvarion [FICHIER | --help | --version]")) + "\n\n" +
           // TRANSLATORS: one paragraph, its lines broken before 73 columns.
           _("Ouvre la fenêtre de Kelvarion, qui transforme une image (BMP, JPEG, GIF,\n"
             "WMF, PNG, TIFF...) ou un modèle de terrain (GeoTIFF, SRTM .hgt, ESRI\n"
             ".asc...) en paysage 3D et l'exporte en modèle. Le menu « Fichier » ouvre\n"
             "l'image et écrit le modèle ; le panneau de droite règle la hauteur\n"
             "maximale et le nombre de divisions. Il faut un affichage graphique ;\n"
             "sans fenêtre, utilisez kelvarion-convert. FICHIER, une image ou un\n"
             "modèle, s'ouvre au démarrage.") +
           "\n\n" + _("Options :") + "\n" +
           // The options' names stay; their descriptions start on one column.
           "  -h, --help         " + _("affiche cette aide") + "\n" + "  --version          " +
           _("affiche la version") + "\n";
}

std::string NoDisplayText() {
    return std::string(_("kelvarion : aucun affichage graphique n'est disponible (la variable "
                         "DISPLAY est-elle définie ?).")) +
           "\n" +
           _("Pour convertir une image en modèle 3D sans fenêtre, utilisez kelvarion-convert.") +
           "\n";
}
