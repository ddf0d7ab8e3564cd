#include "shell/help_text.h"

#include <string>

#include "terrain/setting_table.h"

namespace {

std::string Line(Setting setting) { return SettingRowOf(setting).helpLine; }

}  // namespace

const char* HelpText() {
    // The settings' lines come from their rows, in the panel's order, between
    // the lines of the controls that are no settings.
    static const std::string text =
        std::string(
            "Kelvarion fait d'une image un paysage en 3D : une grille de points posée sur "
            "l'image, chaque point levé selon la luminosité du pixel sous lui (du noir, au "
            "niveau 0, au blanc, à la hauteur maximale).\n"
            "\n"
            "LA FENÊTRE\n"
            "À gauche la vue 3D du terrain ; en haut à droite l'aperçu de l'image (« Votre "
            "Image » tant qu'aucune n'est ouverte) ; en dessous les réglages.\n"
            "Une image déposée sur la fenêtre s'ouvre comme par « Ouvrir image ». "
            "« kelvarion FICHIER » ouvre FICHIER au démarrage.\n"
            "\n"
            "MENU FICHIER\n"
            "- Nouveau (Ctrl+N) : vide la vue et l'aperçu.\n"
            "- Ouvrir image (Ctrl+O) : ouvre une image ou un modèle de terrain et construit "
            "son terrain. Si le fichier ne peut pas être lu, le terrain ouvert reste.\n"
            "- Fichiers récents : les huit derniers fichiers ouverts, gardés d'une session à "
            "l'autre.\n"
            "- Exporter vers ... : écrit le terrain dans un fichier de modèle 3D ; "
            "l'extension du format est ajoutée au nom choisi s'il ne l'a pas déjà :\n"
            "  Exporter vers Anim8or (.an8)\n"
            "  Exporter vers Blender (videoscape)(.obj)\n"
            "  Exporter vers Wavefront (.obj) (Ctrl+E)\n"
            "  Exporter vers STL (impression 3D)(.stl)\n"
            "  Exporter vers 3MF (impression 3D)(.3mf)\n"
            "  Exporter vers glTF (.glb)\n"
            "  Exporter vers PLY (.ply)\n"
            "- Quitter (Ctrl+Q) : ferme le programme.\n"
            "\n"
            "MENU VUE\n"
            "- Standard : la vue 3D, l'aperçu et les réglages.\n"
            "- Paysage seulement : toute la fenêtre pour la vue 3D.\n"
            "- Basculer Standard / Paysage (F11) : passe de l'une à l'autre.\n"
            "- Vue initiale (Origine) : revient à la vue du départ.\n"
            "- Cadrer le terrain (F) : montre tout le terrain, relief compris.\n"
            "\n"
            "MENU AIDE\n"
            "- Aide... (F1) : ce texte. Licence : les conditions d'utilisation. "
            "A propos : la version et les auteurs.\n"
            "\n"
            "LES RÉGLAGES\n") +
        Line(Setting::MaxHeight) + Line(Setting::DivisionsX) + Line(Setting::FullResolution) +
        Line(Setting::MaxError) + Line(Setting::BaseThickness) +
        "- Mise à jour (ou Entrée dans un champ) : applique les champs, « Pleine "
        "résolution » et « Proportions » et reconstruit le terrain. Une valeur qui n'est "
        "pas un nombre, ou hors des limites, est refusée par un message qui nomme le "
        "champ, et les champs reprennent les valeurs en vigueur. Une valeur tapée mais pas "
        "appliquée l'est à l'ouverture de l'image suivante.\n" +
        Line(Setting::QuadMode) +
        "- Rotation : tourne la vue de 15 degrés autour de l'axe vertical.\n"
        "- Grille : fil de fer (coché) ou surface éclairée.\n"
        "- Texture : drape l'image sur la surface éclairée.\n" +
        Line(Setting::KeepAspect) +
        "\n"
        "LA SOURIS DANS LA VUE 3D\n"
        "- Glisser avec le bouton gauche : tourne autour du centre du terrain (de gauche "
        "à droite autour de l'axe vertical, de haut en bas de presque à plat jusqu'à la "
        "vue de dessus).\n"
        "- Molette : rapproche ou éloigne du centre.\n"
        "- Glisser avec le bouton droit ou celui du milieu : déplace la vue.\n"
        "- Double clic : revient à la vue initiale.\n"
        "\n"
        "LES TOUCHES\n"
        "Origine : vue initiale. F : cadrer le terrain (la vue 3D doit avoir le focus). "
        "Ctrl+N, Ctrl+O, Ctrl+E, Ctrl+Q : les commandes du menu Fichier. F1 : l'aide. "
        "F11 : Standard ou Paysage seulement.\n"
        "\n"
        "FORMATS LUS\n"
        "- Images : BMP, JPEG, GIF, WMF, PNG, TIFF et les autres que GdkPixbuf sait lire.\n"
        "- Images 16 bits (PNG, TIFF, PGM/PPM), gardées à pleine précision.\n"
        "- Modèles numériques de terrain, par GDAL : GeoTIFF, SRTM .hgt, ESRI ASCII .asc "
        "et les autres grilles que GDAL lit. Un modèle géoréférencé s'ouvre à l'échelle "
        "de son relief réel, « Proportions » coché.\n"
        "\n"
        "FORMATS ÉCRITS\n"
        "- Anim8or (.an8)\n"
        "- Blender, Videoscape (.obj)\n"
        "- Wavefront (.obj)\n"
        "- STL, pour l'impression 3D (.stl)\n"
        "- 3MF (.3mf)\n"
        "- glTF (.glb), l'image drapée sur le terrain\n"
        "- PLY (.ply)\n"
        "\n"
        "En ligne de commande, kelvarion-convert fait la même conversion sans fenêtre "
        "(kelvarion-convert --help).";
    return text.c_str();
}
