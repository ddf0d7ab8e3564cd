/*
 * Tests a typed output name for being empty, a folder or the picture, in that order, and returns
 * the message of the first refusal.
 */
#include "export/output_name.h"

#include <sys/stat.h>

#include "export/output_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // A failing stat counts as a different file, so a name that does not exist yet passes.
    return !b.empty() && stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string OutputNameRefusal(const std::string& name, const std::string& picture) {
    if (name.empty()) return _("Le nom du fichier à écrire est vide");
    // "-" is the stream even beside a folder of that name, and is the
    // picture when the picture is open there.
    const bool stream = IsStandardOutput(name);
    struct stat status {};
    if (!stream &&
        (name.back() == '/' || (stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))) {
        return Filled(_("{} est un dossier : donnez le nom du fichier à écrire"), {Quoted(name)});
    }
    // The stream is compared through its descriptor's path, as stat would take "-" for a file of
    // that name.
    if (SameFile(stream ? "/proc/self/fd/1" : name, picture)) {
        return Filled(_("{} est l'image lue : le modèle ne peut pas la remplacer"), {Quoted(name)});
    }
    return {};
}
