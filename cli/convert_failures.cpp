/*
 * Fills translated patterns and returns the sentences without printing them; the failures carry no
 * program name, which the caller adds, while the quads warning already has it.
 */
#include "cli/convert_failures.h"

#include <cstring>

#include "cli/convert_progress.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

std::string WriteFailure(const std::string& path, const std::string& reason) {
    // A pattern of its own, so that no colon is left dangling without a reason.
    if (reason.empty()) return Filled(_("Impossible d'écrire le fichier {}"), {Quoted(path)});
    // TRANSLATORS: a file's name, then the reason, often the system's.
    return Filled(_("Impossible d'écrire le fichier {} : {}"), {Quoted(path), reason});
}

std::string StandardOutputFailure(int error) {
    // Callers clear errno before writing, so 0 means no cause was recorded; strerror(0) would
    // describe a success.
    if (error == 0) return _("Impossible d'écrire sur la sortie standard");
    return Filled(_("Impossible d'écrire sur la sortie standard : {}"), {std::strerror(error)});
}

std::string TerrainMemoryFailure(std::int32_t divisionsX, std::int32_t divisionsZ) {
    return Filled(_("Mémoire insuffisante pour le terrain de {} x {} divisions"),
                  {std::to_string(divisionsX), std::to_string(divisionsZ)});
}

std::string SimplifiedQuadsWarning() {
    // Made a string first: + cannot join two C strings.
    return std::string(ProgramPrefix()) +
           _("les rectangles ne s'appliquent pas à un maillage simplifié ; il est écrit en "
             "triangles");
}
