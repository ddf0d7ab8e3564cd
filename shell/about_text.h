// The texts of the "&Licence" and "A &propos" boxes.
#pragma once

#include <string>

// Eleven lines; the author, web site, e-mail and development environment are
// settings of the build.
std::string AboutText();

extern const char licenceText[];
