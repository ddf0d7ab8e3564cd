// Where an export's bytes go. A file is written as a new file beside it,
// made with the file's mode, owner and group, flushed to the disk and renamed
// over it once complete, so that a crash leaves the old file or the new one;
// a symbolic link is followed and its final file replaced, the link kept. A
// device or a pipe is written in place. Every failure returns its reason
// (WriteResult) and leaves the target as it was and no new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "export/write_result.h"

struct OutputFile {
    int fd = -1;
    bool inPlace = false;
    int slot = -1;              // in the list of files removed on a signal
    std::string target;         // the file replaced, links followed
    std::string temporary;      // the new file beside it; empty when in place
    std::uint64_t origin = 0;   // where the file begins in a stream written in place
    std::uint64_t end = 0;      // where the next write goes
    std::uint64_t flushed = 0;  // the bytes whose flush to the disk has begun
};

// True when path is the process's standard output: "-", or a name of the
// file open there (/dev/stdout, /proc/self/fd/1), which is then the stream
// and nothing else: written in place from where it stands, its name left as
// it is.
bool IsStandardOutput(const std::string& path);

// Opens path for writing. Fails (a folder, the picture being converted, a
// file that cannot be made) with nothing left behind.
WriteResult OpenOutput(const std::string& path, OutputFile& output);

// Writes all size bytes, or fails. The new file's bytes start on their
// way to the disk as they come, a few megabytes at a time, so that the flush
// of a big file before its rename has little left to wait for.
WriteResult WriteOutput(OutputFile& output, const char* bytes, std::size_t size);

// Moves to position from the file's start, for a library that writes a header last.
// Fails on a pipe, which cannot seek.
WriteResult SeekOutput(OutputFile& output, std::uint64_t position);

// Closes the output; when written is Ok, first puts the new file in the
// target's place. Returns Ok once the target holds the whole file; else
// removes the new file and returns written when it was no success (a stop or
// the first failure), or the failure of the step that failed.
WriteResult FinishOutput(OutputFile& output, const WriteResult& written);

// True when path names something that is written in place: an existing device,
// pipe or socket, links followed. The naming rule leaves such a name alone.
bool WrittenInPlace(const std::string& path);

// The picture no export may replace, compared by device and inode; an empty
// path or one that names no file protects nothing.
void ProtectFromExport(const std::string& picture);
