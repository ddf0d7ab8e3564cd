// The write floor the writers are measured against: their file's bytes,
// already in memory, written to a new file in large write calls.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The whole of a writer's file, to be written again as its floor; empty
// when it cannot be read.
std::vector<char> ReadFileBytes(const std::string& path);

// Writes bytes to path; with sync, flushes the file and its folder to the
// disk as the writers' safe replacement does. Returns false when any step fails.
bool WriteFloor(const std::vector<char>& bytes, const std::string& path, bool sync);

// The floor of a safe replacement: bytes written to a new file beside target,
// flushed to the disk, renamed over target and the folder flushed, as the
// writers' replacement does with nothing else to do. Returns false when any
// step fails.
bool ReplaceFloor(const std::vector<char>& bytes, const std::string& target);

}  // namespace bench
