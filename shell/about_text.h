// The texts of the "&Licence" and "A &propos" boxes, in the user's language.
#pragma once

#include <string>

// Eleven lines; the author, web site, e-mail and development environment are
// settings of the build, shown as they are.
std::string AboutText();

// The licence's three paragraphs.
std::string LicenceText();
