// Messages made from a whole sentence with places for what varies, so that a
// catalogue can translate the sentence and put the places where its language
// wants them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// pattern with each "{}" replaced by the next of values, in order, and each
// "{N}" (N a digit) by values[N], which a translation uses to reorder them.
// A place past the end of values is left as written.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);
