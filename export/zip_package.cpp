/*
 * Builds zip records in memory and sends them to the output strictly forwards, counting the bytes,
 * since the offsets in the central directory come from that count. An entry runs through
 * BeginEntry, AddPiece for its pieces in order, then EndEntry. Deflated pieces join into one
 * stream because each ends on a byte boundary and none is marked final; EndEntry adds the final
 * block. Finish comes last and writes the directory from the records gathered on the way. The
 * first failed write is kept and turns later ones into no-ops.
 */
#include "export/zip_package.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The largest value of a 32-bit field, and also the marker written there to send a reader to the
// ZIP64 value.
constexpr std::uint64_t kPlainLimit = 0xffffffffu;
constexpr std::size_t kPlainEntries = 0xffff;
// Bit 3: sizes and CRC follow the data; bit 11: the name is UTF-8.
constexpr std::uint16_t kFlags = (1u << 3) | (1u << 11);
// 1980-01-01 00:00: the same bytes whenever a file is written.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kDosTime = 0;

// A little-endian record built field by field.
struct Bytes {
    std::vector<unsigned char> data;
    // Keeps the low 16 bits of v, low byte first: 0x0304 is stored as 04 03.
    Bytes& U16(std::uint64_t v) {
        for (int i = 0; i < 2; ++i)
            data.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& U32(std::uint64_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            data.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& Text(std::string_view s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
};

// The last block of a deflate stream: fixed codes, nothing but its end.
constexpr unsigned char kFinalBlock[2] = {0x03, 0x00};

}  // namespace

bool DeflatePiece(const char* data, std::size_t size, std::vector<unsigned char>& out) {
    PieceDeflater deflater;
    // The deflater takes at most a gigabyte at a time.
    constexpr std::size_t kStep = std::size_t{1} << 30;
    std::size_t done = 0;
    // A do loop, so that empty text still gets one Add with last set, and with it the flush that
    // ends the piece.
    do {
        const std::size_t step = std::min(kStep, size - done);
        // Only the step that reaches size is the last: 2.5 GiB goes as 1, 1 and 0.5 GiB, flushed
        // after the third.
        if (!deflater.Add(data + done, step, done + step == size, out)) return false;
        done += step;
    } while (done < size);
    return true;
}

// This is the same CRC as zlib's, which lets AddPiece join the results with zlib's
// crc32_combine64.
std::uint32_t TextCrc(std::uint32_t crc, const char* data, std::size_t size) {
    return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data), size);
}

// ISA-L's level 1: a few times zlib's pace on the model's text, and files no
// larger than zlib's level 1 makes.
struct PieceDeflater::State {
    isal_zstream stream{};
    // The stream keeps a pointer into this buffer, so it must not be resized after Reset.
    std::vector<std::uint8_t> levelBuffer;
    std::vector<std::uint8_t> room;
};

PieceDeflater::PieceDeflater() : state_(new State) {
    try {
        state_->levelBuffer.resize(ISAL_DEF_LVL1_DEFAULT);
        state_->room.resize(std::size_t{1} << 16);
        ok_ = true;
    } catch (const std::bad_alloc&) {
        // Kept rather than thrown: Add then returns false without touching the stream.
        ok_ = false;
    }
    Reset();
}

PieceDeflater::~PieceDeflater() { delete state_; }

// The init call puts the stream back to its defaults, so the level, its buffer and the raw format
// are set again after it. ok_ is left alone: a failed deflater stays failed.
void PieceDeflater::Reset() {
    isal_zstream& stream = state_->stream;
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = state_->levelBuffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(state_->levelBuffer.size());
    stream.gzip_flag = IGZIP_DEFLATE;
    // The stream's end is the entry's, written once after every piece.
    stream.end_of_stream = 0;
}

bool PieceDeflater::Add(const char* text, std::size_t size, bool last,
                        std::vector<unsigned char>& out) {
    isal_zstream& stream = state_->stream;
    // Tested before size is narrowed to the 32-bit avail_in; DeflatePiece cuts its text to this
    // same limit.
    if (!ok_ || size > (1u << 30)) return ok_ = false;
    try {
        stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text));
        stream.avail_in = static_cast<std::uint32_t>(size);
        stream.flush = last ? SYNC_FLUSH : NO_FLUSH;
        // Into room of the deflater's own, so that only what it makes is
        // copied and out is never filled with zeros first.
        std::vector<std::uint8_t>& room = state_->room;
        // A full room may mean that more output is waiting though all input is taken, so the loop
        // runs until a call leaves space unused.
        do {
            stream.next_out = room.data();
            stream.avail_out = static_cast<std::uint32_t>(room.size());
            if (isal_deflate(&stream) != COMP_OK) ok_ = false;
            out.insert(out.end(), room.data(), stream.next_out);
        } while (ok_ && (stream.avail_in > 0 || stream.avail_out == 0));
    } catch (const std::bad_alloc&) {
        ok_ = false;
    }
    return ok_;
}

void ZipWriter::Write(const void* bytes, std::size_t size) {
    if (!result_.Ok() || size == 0) return;
    result_ = WriteOutput(output_, static_cast<const char*>(bytes), size);
    position_ += size;
}

void ZipWriter::BeginEntry(std::string_view name, bool deflated) {
    Record record;
    record.name = std::string(name);
    record.deflated = deflated;
    // Read before the header is written: the directory must give the place where the local header
    // starts.
    record.offset = position_;
    Bytes header;
    header.U32(0x04034b50).U16(20).U16(kFlags).U16(deflated ? 8 : 0).U16(kDosTime).U16(kDosDate);
    // The CRC and both sizes are zeros, not being known yet; EndEntry supplies them.
    header.U32(0).U32(0).U32(0).U16(name.size()).U16(0).Text(name);
    records_.push_back(std::move(record));
    Write(header.data.data(), header.data.size());
}

void ZipWriter::AddPiece(const void* bytes, std::size_t compressedSize, std::uint32_t crc,
                         std::uint64_t size) {
    Record& record = records_.back();
    // Joining needs only the new piece's CRC and uncompressed length, so pieces can be prepared
    // apart and their text dropped.
    record.crc =
        static_cast<std::uint32_t>(crc32_combine64(record.crc, crc, static_cast<z_off64_t>(size)));
    record.size += size;
    record.compressed += compressedSize;
    Write(bytes, compressedSize);
}

void ZipWriter::EndEntry() {
    Record& record = records_.back();
    if (record.deflated) {
        // The final block's two bytes belong to the compressed size, in the descriptor and in the
        // directory alike.
        record.compressed += sizeof kFinalBlock;
        Write(kFinalBlock, sizeof kFinalBlock);
    }
    Bytes descriptor;
    descriptor.U32(0x08074b50).U32(record.crc);
    // One size past 32 bits widens both: 5 GiB of text deflated to 1 GiB takes 16 bytes of sizes,
    // not 8.
    if (record.compressed > kPlainLimit || record.size > kPlainLimit) {
        descriptor.U64(record.compressed).U64(record.size);
    } else {
        descriptor.U32(record.compressed).U32(record.size);
    }
    Write(descriptor.data.data(), descriptor.data.size());
}

void ZipWriter::Entry(std::string_view name, std::string_view text) {
    BeginEntry(name, true);
    std::vector<unsigned char> packed;
    if (!DeflatePiece(text.data(), text.size(), packed)) {
        // DeflatePiece gives no reason, so ENOMEM stands for it, unless an earlier failure is
        // already kept.
        if (result_.Ok()) result_ = WriteResult::Failure(ENOMEM);
        return;
    }
    const std::uint32_t crc = TextCrc(0, text.data(), text.size());
    AddPiece(packed.data(), packed.size(), crc, text.size());
    EndEntry();
}

WriteResult ZipWriter::Finish() {
    const std::uint64_t directoryStart = position_;
    for (const Record& r : records_) {
        // The offset counts too: a small entry that starts past the limit also needs the ZIP64
        // field.
        const bool big =
            r.compressed > kPlainLimit || r.size > kPlainLimit || r.offset > kPlainLimit;
        Bytes extra;
        // 24 is the length of the three values. All three go here even if only one is too large,
        // so the plain fields below must all hold the marker. The uncompressed size comes first,
        // unlike in the descriptor.
        if (big) extra.U16(0x0001).U16(24).U64(r.size).U64(r.compressed).U64(r.offset);
        Bytes entry;
        entry.U32(0x02014b50).U16(big ? 45 : 20).U16(big ? 45 : 20).U16(kFlags);
        entry.U16(r.deflated ? 8 : 0).U16(kDosTime).U16(kDosDate).U32(r.crc);
        entry.U32(big ? kPlainLimit : r.compressed).U32(big ? kPlainLimit : r.size);
        entry.U16(r.name.size()).U16(extra.data.size()).U16(0).U16(0).U16(0).U32(0);
        entry.U32(big ? kPlainLimit : r.offset).Text(r.name);
        entry.data.insert(entry.data.end(), extra.data.begin(), extra.data.end());
        Write(entry.data.data(), entry.data.size());
    }
    const std::uint64_t directorySize = position_ - directoryStart;
    const bool big = records_.size() > kPlainEntries || directoryStart > kPlainLimit ||
                     directorySize > kPlainLimit;
    Bytes end;
    if (big) {
        const std::uint64_t zip64End = position_;
        // 44 counts the record's bytes after its signature and this length field: 12 of versions
        // and disk numbers, 32 of counts, size and offset.
        end.U32(0x06064b50).U64(44).U16(45).U16(45).U32(0).U32(0);
        end.U64(records_.size()).U64(records_.size()).U64(directorySize).U64(directoryStart);
        end.U32(0x07064b50).U32(0).U64(zip64End).U32(1);
    }
    // One overflow marks all the fields: 70000 small entries also write the marker for a directory
    // size and offset that would fit.
    const std::uint64_t count = big ? kPlainEntries : records_.size();
    end.U32(0x06054b50).U16(0).U16(0).U16(count).U16(count);
    end.U32(big ? kPlainLimit : directorySize).U32(big ? kPlainLimit : directoryStart).U16(0);
    Write(end.data.data(), end.data.size());
    return result_;
}
