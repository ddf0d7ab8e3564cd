#include "shell/about_text.h"

#include "platform/translation.h"
#include "shell/build_settings.h"
#include "terrain/message_pattern.h"

std::string AboutText() {
    return std::string("Kelvarion version " KELVARION_VERSION "\n\n") +
           _("Programme de génération de paysage\nA partir d'une image") + "\n\n" +
           // TRANSLATORS: {} is the author's name.
           Filled(_("Par {}"), {KELVARION_AUTHOR}) + "\n" +
           // TRANSLATORS: the spaces after the colons line the addresses up.
           Filled(_("Site Web:  {}"), {KELVARION_WEBSITE}) + "\n" +
           Filled(_("E-mail:       {}"), {KELVARION_EMAIL}) + "\n\n" +
           // TRANSLATORS: the development environment's name follows on the next line.
           _("Remerciement:") + "\n" + KELVARION_DEV_ENVIRONMENT;
}

std::string LicenceText() {
    return std::string(_("Kelvarion est un logiciel libre, distribué sous la licence MIT.")) +
           "\n\n" +
           _("Vous pouvez l'utiliser, le copier, le modifier, le fusionner, le publier, le "
             "distribuer, le sous-licencier et le vendre sans restriction, à condition de "
             "reproduire l'avis de droit d'auteur et cette autorisation dans toute copie ou "
             "partie substantielle du logiciel.") +
           "\n\n" + _("Le logiciel est fourni « tel quel », sans garantie d'aucune sorte.");
}
