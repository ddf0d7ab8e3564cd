/*
 * Holds a single process-wide error code, zero meaning that nothing is kept, and turns it into
 * text on request.
 */
#include "export/write_failure.h"

#include <cstring>

namespace {

int kept = 0;

}  // namespace

void ClearWriteFailure() { kept = 0; }

void KeepWriteFailure(int error) {
    if (kept == 0) kept = error;
}

std::string WriteFailureReason() {
    if (kept == kWriteIsPicture) return "c'est l'image lue, qui ne peut pas être remplacée";
    if (kept > 0) return std::strerror(kept);
    return {};
}
