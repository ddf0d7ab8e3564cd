/*
 * Builds the help as lists of text blocks and joins them with line ends. Fixed paragraphs are
 * translated where they stand, while the lines of the settings, of the export items and of the
 * formats written are fetched from the setting table and the format table. Each part returns its
 * Blocks without knowing its neighbours, and HelpText alone puts them in order. That order counts,
 * because some parts end on a sentence or a heading that the next part completes.
 */
#include "shell/help_text.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "platform/translation.h"
#include "terrain/setting_table.h"

namespace {

// A line of another table's text, without the line's end it carries, so that
// every block of the help is joined the same way.
std::string WithoutLineEnd(std::string line) {
    // Joined puts its own line end between blocks, so one is taken off here: "x\n" becomes "x",
    // while "x\n\n" keeps one and shows a blank line after it. The test for an empty line comes
    // first because back() on an empty string is undefined.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The settings' own help lines; _() leaves a line that is already translated
// as it is.
std::string Line(Setting setting) { return WithoutLineEnd(SettingRowOf(setting).helpLine); }

// A menu label as the help names it: "Exporter vers &Wavefront (.obj)\tCtrl+E"
// is "Exporter vers Wavefront (.obj) (Ctrl+E)".
std::string HelpOfLabel(const char* label) {
    std::string text;
    for (const char* c = label; *c != '\0'; ++c) {
        // The first tab ends the label. What follows it is taken whole as the shortcut, between
        // parentheses; a label without a tab runs to its end and is returned below with no
        // parentheses.
        if (*c == '\t') return text + " (" + (c + 1) + ")";
        // Copying byte by byte keeps accented letters whole: in UTF-8 the bytes of a longer
        // character are all 0x80 or above, so none of them can be taken for a tab or an &.
        if (*c != '&') text += *c;
    }
    return text;
}

using Blocks = std::vector<std::string>;

// The menu's exports, then the formats written, from the table of formats.
Blocks ExportLines() {
    Blocks lines;
    // The label is translated before HelpOfLabel strips it, because the translation is looked up
    // by the label as the table writes it, with its & and its tab. A translation may therefore put
    // its & before another letter.
    for (const ExportFormatInfo& info : ExportFormats())
        lines.push_back("  " + HelpOfLabel(_(info.menuLabel)));
    return lines;
}

// These lines go under the heading that closes FormatsRead. A row added to the table of formats
// appears here, and in ExportLines, with no change to this code.
Blocks FormatLines() {
    Blocks lines;
    // Unlike the settings' lines, helpLine is not passed through WithoutLineEnd: one that ended
    // with a line end would leave a blank line in the list. The dash is made a std::string first
    // because two character pointers cannot be added.
    for (const ExportFormatInfo& info : ExportFormats())
        lines.push_back(std::string("- ") + _(info.helpLine));
    return lines;
}

// Every block of every part, one a line, the last without a line's end.
std::string Joined(std::initializer_list<Blocks> parts) {
    std::string text;
    // The first block is known by its position and not by text being still empty, so that an empty
    // block at the very start would keep its line. An empty block adds nothing but its line end,
    // which shows as a blank line: "A", "", "B" gives "A\n\nB".
    bool first = true;
    // A part without blocks adds nothing, not even a line end.
    for (const Blocks& part : parts) {
        for (const std::string& block : part) {
            if (!first) text += '\n';
            text += block;
            first = false;
        }
    }
    return text;
}

// The program, the window and the File menu up to its exports.
Blocks ProgramAndWindow() {
    // Adjacent literals form one string, and that whole string is the key its translation is found
    // by: changing a word or a space in it leaves the paragraph in French until the catalogues
    // follow. A literal that breaks between two words has to carry the space itself. The eight
    // recent files are written out in the text, so a change of kRecentFiles in main_window.cpp has
    // to be made here too.
    return {
        _("Kelvarion fait d'une image un paysage en 3D : une grille de points posée sur "
          "l'image, chaque point levé selon la luminosité du pixel sous lui (du noir, au "
          "niveau 0, au blanc, à la hauteur maximale)."),
        "",
        _("LA FENÊTRE"),
        _("À gauche la vue 3D du terrain ; en haut à droite l'aperçu de l'image (« Votre "
          "Image » tant qu'aucune n'est ouverte, l'image gardant ses proportions) ; en "
          "dessous les réglages, et « Mise à jour » toujours en vue sous eux."),
        _("En bas, la barre d'état dit le terrain montré (sa grille, ses points, ses "
          "triangles et sa taille à l'impression) ou le dernier fichier écrit et sa taille. "
          "Pendant un long travail (ouvrir une image, construire le terrain, exporter), elle "
          "montre l'étape et sa progression, avec « Annuler » ; Échap fait de même, et tout "
          "reste alors comme avant : le terrain, l'image, les réglages, et aucun fichier "
          "écrit. Pendant ce temps la vue répond à la souris et aux touches, mais "
          "« Nouveau », « Ouvrir image », les exports et « Mise à jour » attendent, grisés."),
        _("Une image déposée sur la fenêtre s'ouvre comme par « Ouvrir image ». "
          "« kelvarion FICHIER » ouvre FICHIER au démarrage."),
        "",
        _("MENU FICHIER"),
        _("- Nouveau (Ctrl+N) : vide la vue et l'aperçu."),
        _("- Ouvrir image (Ctrl+O) : ouvre une image ou un modèle de terrain et construit "
          "son terrain. Si le fichier ne peut pas être lu, le terrain ouvert reste."),
        _("- Draper une image... : pose une autre image (une carte, une orthophoto) sur le "
          "terrain à la place de la sienne, dans la vue (Couleurs « Image ») et les exports "
          "glTF, PLY, 3MF et Wavefront : étirée sur toute l'image, ou placée par ses "
          "coordonnées sur un modèle géoréférencé, qu'elle doit couvrir. Ouvrir une autre "
          "image ou « Nouveau » la retire."),
        _("- Fichiers récents : les huit derniers fichiers ouverts, gardés d'une session à "
          "l'autre."),
        // TRANSLATORS: the menu's export items follow, one a line.
        _("- Exporter vers ... : écrit le terrain dans un fichier de modèle 3D ; "
          "l'extension du format est ajoutée au nom choisi s'il ne finit pas déjà par elle, "
          "en majuscules ou en minuscules. La première fois, le nom proposé est celui de "
          "l'image, dans son dossier :"),
    };
}

// Goes on with the File menu: Quitter comes first, without a heading, because it follows the
// export items listed by ExportLines.
Blocks OtherMenus() {
    return {
        _("- Quitter (Ctrl+Q) : ferme le programme."),
        "",
        _("MENU VUE"),
        _("- Standard : la vue 3D, l'aperçu et les réglages."),
        _("- Paysage seulement : toute la fenêtre pour la vue 3D."),
        _("- Basculer Standard / Paysage (F11) : passe de l'une à l'autre."),
        // TRANSLATORS: "Origine" is the Home key.
        _("- Vue initiale (Origine) : revient à la vue du départ."),
        _("- Cadrer le terrain (F) : montre tout le terrain, relief compris."),
        "",
        _("MENU AIDE"),
        _("- Aide... (F1) : ce texte. Licence : les conditions d'utilisation. "
          "A propos : la version et les auteurs."),
    };
}

// The settings' lines come from their rows, in the panel's order, between the
// lines of the controls that are no settings.
Blocks Settings() {
    // Nothing here walks the table of settings as ExportLines walks the formats: a new setting
    // stays out of the help until it gets its Line call, at the place where it should show. The
    // wording of a setting's line is changed in its row, that of the other controls, such as
    // Rotation or Grille, in this list. QuadMode and KeepAspect stand among the fixed lines
    // because the entries are shown in the order written.
    return {
        "",
        _("LES RÉGLAGES"),
        _("Rangés en groupes, Relief, Maillage, Impression et Vue ; quand la fenêtre est "
          "trop basse pour les montrer tous, le panneau défile. Hauteur Max, Taille et "
          "Socle sont en millimètres dans les fichiers à imprimer."),
        Line(Setting::MaxHeight),
        Line(Setting::Exaggeration),
        Line(Setting::Smoothing),
        Line(Setting::Invert),
        Line(Setting::WaterLevel),
        Line(Setting::DivisionsX),
        Line(Setting::FullResolution),
        Line(Setting::MaxError),
        Line(Setting::NodataMode),
        Line(Setting::CutBelow),
        Line(Setting::PrintSize),
        Line(Setting::BaseThickness),
        Line(Setting::TilesX),
        _("- Bandes : des niveaux de 0 à 1, croissants, séparés par des points-virgules "
          "(0,3;0,6) ; l'export STL coupe alors le solide en bandes empilées, une par "
          "couleur d'impression, dans NOM-band-1.stl en bas, puis NOM-band-2.stl... "
          "Vide : un seul solide."),
        _("- Mise à jour (ou Entrée dans un champ) : applique les champs, « Pleine "
          "résolution », « Proportions », « Inverser », « Trous », « Couleurs » et "
          "« Palette » et reconstruit le terrain. Une valeur qui n'est pas un nombre, ou "
          "hors des limites, est refusée par un message qui nomme le champ, et les champs "
          "reprennent les valeurs en vigueur. Une valeur tapée mais pas appliquée l'est à "
          "l'ouverture de l'image suivante."),
        Line(Setting::QuadMode),
        _("- Rotation : tourne la vue de 15 degrés autour de l'axe vertical."),
        _("- Grille : fil de fer (coché) ou surface éclairée."),
        _("- Couleurs : ce qui couvre la surface éclairée : Vert (sa couleur seule), Image "
          "(l'image drapée), Hauteur (chaque point coloré par sa hauteur, selon la "
          "palette), Ombrage (un ombrage du relief, le soleil au nord-ouest à 45 degrés), "
          "ou Hauteur et ombrage (les deux multipliés). Les exports PLY et glTF portent "
          "ces couleurs."),
        _("- Palette : les couleurs des hauteurs, land (du vert des plaines au blanc des "
          "sommets), grey (du noir au blanc), viridis (du violet au jaune), ou fichier… : "
          "un fichier de couleurs de gdaldem color-relief, choisi à la mise à jour. Sous "
          "elle, la légende donne les hauteurs (en mètres pour un modèle géoréférencé, en "
          "niveaux de 0 à 1 sinon)."),
        _("- Ombrage doux : éclaire la surface avec une normale par point, la moyenne des "
          "faces qui l'entourent, au lieu d'une par face (décoché au départ)."),
        Line(Setting::KeepAspect),
    };
}

Blocks MouseAndKeys() {
    // The figures and keys quoted here are plain text, tied to no constant: the 100 000 triangles
    // have to be kept in step by hand with the limit NeedsLightMesh applies, and the shortcuts
    // with the menu's.
    return {
        "",
        _("LA SOURIS SUR L'APERÇU"),
        _("- Glisser avec le bouton gauche : recadre l'image. Le terrain est reconstruit "
          "à partir des seuls pixels du rectangle, comme d'une image découpée, et les "
          "exports l'écrivent ainsi ; l'aperçu montre toujours l'image entière, le cadre "
          "dessiné dessus. Un nouveau cadre se trace sur l'image entière."),
        _("- Double clic : reprend l'image entière. Une image ouverte l'est toujours "
          "entière."),
        "",
        _("LA SOURIS DANS LA VUE 3D"),
        _("- Glisser avec le bouton gauche : tourne autour du centre du terrain (de "
          "gauche à droite autour de l'axe vertical, de haut en bas de presque à plat "
          "jusqu'à la vue de dessus)."),
        _("- Molette : rapproche ou éloigne du centre."),
        _("- Glisser avec le bouton droit ou celui du milieu : déplace la vue."),
        _("- Double clic : revient à la vue initiale."),
        _("Sur un terrain de plus de 100 000 triangles, la vue montre une version allégée "
          "du terrain pendant que la souris le déplace ou que la molette tourne, puis le "
          "terrain entier dès qu'elles s'arrêtent."),
        "",
        _("LES TOUCHES"),
        _("Origine : vue initiale. F : cadrer le terrain (la vue 3D doit avoir le focus). "
          "Ctrl+N, Ctrl+O, Ctrl+E, Ctrl+Q : les commandes du menu Fichier. F1 : l'aide. "
          "F11 : Standard ou Paysage seulement. Échap : annule le travail en cours."),
    };
}

Blocks Colours() {
    // The long paragraph contains "NN % de", where "% d" reads as a printf directive. The xgettext
    // mark keeps the string from being flagged as a C format, for which msgfmt's format check
    // would ask the same directive of every translation; it has to stay just before its _() call.
    return {
        "",
        _("LES COULEURS"),
        // xgettext:no-c-format
        _("Le choix « Couleurs », dans le groupe Vue : la surface éclairée prend le "
          "vert de départ, l'image, la couleur de sa hauteur dans une palette (une petite "
          "légende en montre les hauteurs), l'ombrage du relief (le soleil au nord-ouest, "
          "à 45° au-dessus de l'horizon, comme le calcule gdaldem hillshade) ou la hauteur "
          "et l'ombrage multipliés. Les couleurs suivent les hauteurs réelles, celles du "
          "modèle ou les gris de l'image, et non le relief remodelé par « Inverser », le "
          "lissage ou l'eau. Une palette est land (des plaines vertes aux neiges), grey, "
          "viridis, ou un fichier de couleurs de gdaldem color-relief : une ligne par "
          "palier, une hauteur (ou NN % de l'étendue, ou nv pour les trous) puis le "
          "rouge, le vert, le bleu et un alpha facultatif, de 0 à 255. Une autre image "
          "(une orthophoto, une carte) peut aussi être posée sur le terrain à la place de "
          "l'image source ; sur un modèle géoréférencé, une image géoréférencée est "
          "placée selon ses coordonnées."),
        _("Les exports emportent ces couleurs dans les formats qui en portent : glTF (une "
          "texture, ou une couleur par point quand c'est plus petit), PLY (une couleur "
          "par point), 3MF (les couleurs de son extension Materials) et Wavefront (une "
          "coordonnée de texture par point, un fichier .mtl et son image PNG à côté)."),
        _("« Bandes », dans le groupe Impression, coupe le solide à des hauteurs données "
          "en bandes empilées, chacune un solide fermé, pour imprimer le terrain en "
          "plusieurs couleurs de filament : en STL un fichier NOM-band-k.stl par bande, "
          "en 3MF un objet dont chaque bande est une partie de la couleur de sa palette."),
        _("En ligne de commande, --colour, --ramp, --drape et --bands font de même."),
    };
}

// The formats read are fixed text, unlike those written, so support for another one needs its line
// here. The last block is only a heading, and FormatLines supplies what stands under it.
Blocks FormatsRead() {
    return {
        "",
        _("FORMATS LUS"),
        _("- Images : BMP, JPEG, GIF, WMF, PNG, TIFF et les autres que GdkPixbuf sait "
          "lire."),
        _("- Images 16 bits (PNG, TIFF, PGM/PPM), gardées à pleine précision."),
        _("- Modèles numériques de terrain, par GDAL : GeoTIFF, SRTM .hgt et grilles "
          "ASCII ESRI .asc, sans autre fichier à côté. Un modèle géoréférencé s'ouvre à "
          "l'échelle de son relief réel, « Proportions » coché."),
        "",
        _("FORMATS ÉCRITS"),
    };
}

Blocks Ending() {
    return {"", _("En ligne de commande, kelvarion-convert fait la même conversion sans "
                  "fenêtre (kelvarion-convert --help).")};
}

}  // namespace

std::string HelpText() {
    // Two neighbourhoods have to be kept when parts are moved or added. ExportLines belongs
    // between ProgramAndWindow, whose last line introduces the exports with a colon, and
    // OtherMenus, which finishes the File menu. FormatLines belongs right after FormatsRead, or
    // the formats written would lose their heading.
    return Joined({ProgramAndWindow(), ExportLines(), OtherMenus(), Settings(), MouseAndKeys(),
                   Colours(), FormatsRead(), FormatLines(), Ending()});
}
