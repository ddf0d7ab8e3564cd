#include "shell/start_arguments.h"

#include <string_view>

StartAction ReadStartArguments(int count, const char* const* arguments) {
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") return StartAction::ShowHelp;
        if (argument == "--version") return StartAction::ShowVersion;
    }
    return StartAction::Window;
}

const char* StartFile(int count, const char* const* arguments) {
    bool optionsEnded = false;
    for (int i = 0; i < count; ++i) {
        if (arguments[i] == nullptr) continue;
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            return arguments[i];
        }
    }
    return nullptr;
}

const char* ProgramUsageText() {
    return "Utilisation : kelvarion [FICHIER | --help | --version]\n"
           "\n"
           "Ouvre la fenêtre de Kelvarion, qui transforme une image (BMP, JPEG, GIF,\n"
           "WMF, PNG, TIFF...) ou un modèle de terrain (GeoTIFF, SRTM .hgt, ESRI\n"
           ".asc...) en paysage 3D et l'exporte en modèle. Le menu « Fichier » ouvre\n"
           "l'image et écrit le modèle ; le panneau de droite règle la hauteur\n"
           "maximale et le nombre de divisions. Il faut un affichage graphique ;\n"
           "sans fenêtre, utilisez kelvarion-convert. FICHIER, une image ou un\n"
           "modèle, s'ouvre au démarrage.\n"
           "\n"
           "Options :\n"
           "  -h, --help         affiche cette aide\n"
           "  --version          affiche la version\n";
}
