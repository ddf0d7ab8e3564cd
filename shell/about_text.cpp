#include "shell/about_text.h"

#include "shell/build_settings.h"

std::string AboutText() {
    return std::string(
               "Kelvarion version 0.16\n"
               "\n"
               "Programme de génération de paysage\n"
               "A partir d'une image\n"
               "\n"
               "Par ") +
           KELVARION_AUTHOR
           "\n"
           "Site Web:  " KELVARION_WEBSITE
           "\n"
           "E-mail:       " KELVARION_EMAIL
           "\n"
           "\n"
           "Remerciement:\n" KELVARION_DEV_ENVIRONMENT;
}

const char licenceText[] =
    "Kelvarion est un logiciel libre, distribué sous la licence MIT.\n"
    "\n"
    "Vous pouvez l'utiliser, le copier, le modifier, le fusionner, le publier, "
    "le distribuer, le sous-licencier et le vendre sans restriction, à condition "
    "de reproduire l'avis de droit d'auteur et cette autorisation dans toute copie "
    "ou partie substantielle du logiciel.\n"
    "\n"
    "Le logiciel est fourni « tel quel », sans garantie d'aucune sorte.";
