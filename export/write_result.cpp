/*
 * Turns a result's code into a sentence for the user: the negative constants get translated texts,
 * other codes the system's.
 */
#include "export/write_result.h"

#include <cstring>

#include "platform/translation.h"

std::string WriteResult::Reason() const {
    if (!Failed()) return {};
    if (error_ == kIsPicture) return _("c'est l'image lue, qui ne peut pas être remplacée");
    if (error_ == kBeyondFormat3mf) {
        return _(
            "ses hauteurs dépassent 1e9 mm, la limite des coordonnées du format 3MF ; "
            "donnez une hauteur plus petite");
    }
    if (error_ == kNoFolderBeside) {
        return _(
            "ses couleurs vont dans un .mtl et un .png à côté de lui, ce qu'un "
            "périphérique n'a pas");
    }
    if (error_ == kNameNotInLine) {
        return _("son nom, que le .obj cite pour ses couleurs, contient un caractère de contrôle");
    }
    // A positive code is an errno value; zero, or a negative code not matched above, gives the
    // empty text.
    if (error_ > 0) return std::strerror(error_);
    return {};
}
