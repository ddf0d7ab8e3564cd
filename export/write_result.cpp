#include "export/write_result.h"

#include <cstring>

std::string WriteResult::Reason() const {
    if (!Failed()) return {};
    if (error_ == kIsPicture) return "c'est l'image lue, qui ne peut pas être remplacée";
    if (error_ > 0) return std::strerror(error_);
    return {};
}
