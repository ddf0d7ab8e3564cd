// The output names an export refuses before any work is done.
#pragma once

#include <string>

// Why name, as typed (before the naming rule), cannot be the output of an
// export of picture, in the user's language; empty when it can. Refused: an empty name, a
// folder (a name ending with '/', or an existing folder) and the picture
// itself (the same device and inode, whatever the name). Standard output
// (IsStandardOutput) is no folder, but may be the picture.
std::string OutputNameRefusal(const std::string& name, const std::string& picture);
