/*
 * Encodes RGBA pixels as an 8-bit RGB PNG, dropping the alpha, with the rows compressed in
 * parallel. EncodeRgbPng cuts the picture into bands of whole rows; DeflateBand filters and
 * compresses each one on its own and gives its checksum. Once every band has succeeded, the pieces
 * are joined in picture order into a single zlib stream, one IDAT chunk a band, and their
 * checksums are combined into the one that ends the stream.
 */
#include "export/png_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "export/zip_package.h"
#include "terrain/parallel_ranges.h"

namespace {

// Raw rows to a band: big enough that a deflate piece costs little beside
// its bytes, small enough that the bands are many beside the cores.
constexpr std::size_t kBandBytes = std::size_t{1} << 18;

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// The array reference accepts only four letters and their terminator, which is not written.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
    PutBig32(out, static_cast<std::uint32_t>(size));
    // Kept as an offset, since the insertions below may move the vector's storage. The CRC covers
    // the type and the data but not the length, hence a start after the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    PutBig32(out, static_cast<std::uint32_t>(crc32_z(0, out.data() + start, out.size() - start)));
}

// A band's rows, each its filter byte and its Sub-filtered samples; their
// deflate piece and their Adler-32 go to piece and adler.
bool DeflateBand(const std::uint8_t* rgba, std::int32_t width, std::int32_t first, std::int32_t end,
                 std::vector<unsigned char>& piece, std::uint32_t& adler) {
    // One filter byte and three samples a pixel: a width of 1000 gives 3001 bytes.
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<char> filtered;
    try {
        filtered.resize(row * static_cast<std::size_t>(end - first));
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* out = filtered.data();
    for (std::int32_t y = first; y < end; ++y) {
        const std::uint8_t* pixel = rgba + 4 * static_cast<std::size_t>(width) * y;
        *out++ = 1;
        // Sub refers only to the pixel on the left in the same row, so starting from zero at each
        // row lets a band be filtered without its neighbours. Differences wrap modulo 256: a
        // sample of 4 after one of 250 is stored as 10.
        std::uint8_t left[3] = {0, 0, 0};
        for (std::int32_t x = 0; x < width; ++x, pixel += 4) {
            for (int k = 0; k < 3; ++k) {
                *out++ = static_cast<char>(static_cast<std::uint8_t>(pixel[k] - left[k]));
                left[k] = pixel[k];
            }
        }
    }
    adler = static_cast<std::uint32_t>(
        adler32_z(1, reinterpret_cast<const Bytef*>(filtered.data()), filtered.size()));
    return DeflatePiece(filtered.data(), filtered.size(), piece);
}

}  // namespace

bool EncodeRgbPng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                  std::vector<std::uint8_t>& png) {
    png.clear();
    if (rgba == nullptr || width <= 0 || height <= 0) return false;
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(width);
    // At least one row, however wide, and no more than the height. With rows of 3001 bytes a band
    // takes 262144 / 3001 = 87 rows, and a height of 1000 makes 12 bands, the last of 43 rows.
    const auto bandRows =
        static_cast<std::int32_t>(std::clamp<std::size_t>(kBandBytes / row, 1, height));
    const std::int32_t bands = (height + bandRows - 1) / bandRows;
    std::vector<std::vector<unsigned char>> pieces;
    std::vector<std::uint32_t> adlers;
    // Sized before the parallel work, so that each band writes only its own elements and the
    // vectors themselves do not change meanwhile.
    try {
        pieces.resize(bands);
        adlers.resize(bands);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::atomic<bool> failed{false};
    ForEachRange(bands, 1, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t band = begin; band < end; ++band) {
            const auto first = static_cast<std::int32_t>(band * bandRows);
            const std::int32_t last = std::min(height, first + bandRows);
            if (!DeflateBand(rgba, width, first, last, pieces[band], adlers[band])) {
                failed.store(true, std::memory_order_relaxed);
            }
        }
    });
    if (failed.load()) return false;
    try {
        static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png.insert(png.end(), kSignature, kSignature + 8);
        std::vector<std::uint8_t> header;
        PutBig32(header, static_cast<std::uint32_t>(width));
        PutBig32(header, static_cast<std::uint32_t>(height));
        // 8 bits, RGB, deflate, adaptive filters, no interlace.
        header.insert(header.end(), {8, 2, 0, 0, 0});
        PutChunk(png, "IHDR", header.data(), header.size());
        // The zlib stream: its header (deflate, 32 KiB window, fastest), the
        // pieces, an empty final block and the Adler-32 of all the rows.
        uLong adler = 1;
        for (std::int32_t band = 0; band < bands; ++band) {
            std::vector<unsigned char>& piece = pieces[band];
            // A picture of one band gets both this header and the ending below on the same piece.
            if (band == 0) piece.insert(piece.begin(), {0x78, 0x01});
            const std::int32_t first = band * bandRows;
            const std::size_t raw =
                row * static_cast<std::size_t>(std::min(height, first + bandRows) - first);
            // Combining needs the uncompressed length of the band being appended, filter bytes
            // included, so the shorter last band must be measured by its real rows.
            adler = adler32_combine64(adler, adlers[band], static_cast<z_off64_t>(raw));
            if (band == bands - 1) {
                // The final block can simply be appended only because the pieces before it end on
                // whole bytes and none is marked final.
                piece.insert(piece.end(), {0x03, 0x00});
                for (int shift = 24; shift >= 0; shift -= 8)
                    piece.push_back(static_cast<unsigned char>(adler >> shift));
            }
            PutChunk(png, "IDAT", piece.data(), piece.size());
            // Swapping with an empty vector releases the piece's memory at once, while clear would
            // keep its capacity as png grows.
            std::vector<unsigned char>().swap(piece);
        }
        PutChunk(png, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        // No partial file is handed back: png is empty after a failure here, as it is after the
        // earlier ones.
        png.clear();
        return false;
    }
    return true;
}
