// The messages a conversion ends with that both of its ways, the whole
// picture and the large model read in windows, say alike.
#pragma once

#include <cstdint>
#include <string>

// The failure to write path, with reason (a WriteResult's, may be empty).
std::string WriteFailure(const std::string& path, const std::string& reason);

// The failure to write on standard output; error the errno value, 0 when
// none is known.
std::string StandardOutputFailure(int error);

// The failure of a terrain of divisionsX x divisionsZ that the memory cannot
// hold.
std::string TerrainMemoryFailure(std::int32_t divisionsX, std::int32_t divisionsZ);

// The warning, with the program's name, that the quads asked for are not
// written, the mesh being simplified.
std::string SimplifiedQuadsWarning();
