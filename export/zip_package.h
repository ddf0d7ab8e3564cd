// A zip archive written straight to an output, as a 3MF package needs it:
// entries one after the other, each stored or deflated, their sizes and CRC
// in a data descriptor after their bytes so that nothing seeks back (a pipe
// takes it too), and the central directory at the end. ZIP64 records appear
// only where a size, an offset or the number of entries passes what the
// plain records hold: readers such as Slic3r 1.3 and assimp refuse them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/output_file.h"
#include "export/write_result.h"

// Raw deflate of size bytes at data, an independent piece of a longer stream:
// no reference to what came before, and ended on a byte boundary by an empty
// stored block (a sync flush), not as the stream's last block. Appends the
// compressed bytes to out; returns false when the deflater fails or memory
// lacks.
bool DeflatePiece(const char* data, std::size_t size, std::vector<unsigned char>& out);

// The CRC-32 of a zip entry, crc of the bytes before continued over size bytes
// at data.
std::uint32_t TextCrc(std::uint32_t crc, const char* data, std::size_t size);

// The same piece fed a little text at a time, so that its text need not be
// held whole: Add the pieces of text in order, the last with last set.
class PieceDeflater {
public:
    PieceDeflater();
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;
    // Begins a new piece, independent of the one before.
    void Reset();
    // Appends the compressed bytes of text to out. Returns false once the
    // deflater or memory has failed, for the rest of the piece.
    bool Add(const char* text, std::size_t size, bool last, std::vector<unsigned char>& out);

private:
    struct State;
    State* state_;
    bool ok_ = false;
};

class ZipWriter {
public:
    explicit ZipWriter(OutputFile& output) : output_(output) {}

    // Begins the entry name, deflated or stored, and writes its local header.
    void BeginEntry(std::string_view name, bool deflated);
    // Appends bytes that are already in the entry's method (compressed bytes
    // of a deflated entry), of crc and size as uncompressed text; the CRCs are
    // combined in order.
    void AddPiece(const void* bytes, std::size_t compressedSize, std::uint32_t crc,
                  std::uint64_t size);
    // Ends the entry: a deflated one with its last, empty block.
    void EndEntry();
    // A whole small entry: its text deflated at once.
    void Entry(std::string_view name, std::string_view text);

    // Writes the central directory. Returns Ok, or the first failure of a
    // write since the writer was made.
    WriteResult Finish();

    bool Failed() const { return !result_.Ok(); }
    WriteResult Result() const { return result_; }

private:
    struct Record {
        std::string name;
        bool deflated = false;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    void Write(const void* bytes, std::size_t size);

    OutputFile& output_;
    WriteResult result_;
    std::uint64_t position_ = 0;
    std::vector<Record> records_;
};
