// Where an export's bytes go. A file is written as a new file beside it,
// made with the file's mode, owner and group, flushed to the disk and renamed
// over it once complete, so that a crash leaves the old file or the new one;
// a symbolic link is followed and its final file replaced, the link kept. A
// device or a pipe is written in place. Every failure keeps its reason
// (write_failure.h) and leaves the target as it was and no new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct OutputFile {
    int fd = -1;
    bool inPlace = false;
    int slot = -1;              // in the list of files removed on a signal
    std::string target;         // the file replaced, links followed
    std::string temporary;      // the new file beside it; empty when in place
    std::uint64_t end = 0;      // where the next write goes
    std::uint64_t flushed = 0;  // the bytes whose flush to the disk has begun
};

// Opens path for writing. Returns 1, or 0 (a folder, the picture being
// converted, a file that cannot be made) with nothing left behind.
int OpenOutput(const std::string& path, OutputFile& output);

// Writes all size bytes. Returns 1, or 0. The new file's bytes start on their
// way to the disk as they come, a few megabytes at a time, so that the flush
// of a big file before its rename has little left to wait for.
int WriteOutput(OutputFile& output, const char* bytes, std::size_t size);

// Moves to position from the start, for a library that writes a header last.
// Returns 1, or 0 (a pipe cannot seek).
int SeekOutput(OutputFile& output, std::uint64_t position);

// Closes the output; when written is 1, first puts the new file in the
// target's place. Returns 1 once the target holds the whole file, else 0
// after removing the new file.
int FinishOutput(OutputFile& output, int written);

// 1 when path names something that is written in place: an existing device,
// pipe or socket, links followed. The naming rule leaves such a name alone.
int WrittenInPlace(const std::string& path);

// The picture no export may replace, compared by device and inode; an empty
// path or one that names no file protects nothing.
void ProtectFromExport(const std::string& picture);
