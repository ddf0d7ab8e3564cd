#include "tests/picture/picture_fixtures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>

#include <stdexcept>

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put32Big(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

int warnings = 0;

GLogWriterOutput CountingWriter(GLogLevelFlags level, const GLogField* fields, gsize count,
                                gpointer data) {
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        ++warnings;
    }
    return g_log_writer_default(level, fields, count, data);
}

// Before any test runs, so that every message is seen.
const bool writerInstalled = [] {
    g_log_set_writer_func(CountingWriter, nullptr, nullptr);
    return true;
}();

}  // namespace

std::vector<std::uint8_t> MakeSaved(const char* type, int width, int height,
                                    const PixelFunction& pixel) {
    const bool alpha = std::string(type) != "jpeg";
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            guchar* p = pixels + y * stride + x * channels;
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            if (alpha) {
                p[3] = c.alpha;
            }
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot save " + std::string(type) + ": " + message);
    }
    std::vector<std::uint8_t> out(buffer, buffer + size);
    g_free(buffer);
    return out;
}

std::vector<std::uint8_t> MakeGif(int width, int height, const Rgba palette[4],
                                  const std::function<int(int x, int y)>& index) {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.insert(out.end(), {0x91, 0, 0});  // global table of 4 colours
    for (int i = 0; i < 4; ++i) {
        out.insert(out.end(), {palette[i].red, palette[i].green, palette[i].blue});
    }
    out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, 3, 0});  // index 3 transparent
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.push_back(0);
    out.push_back(2);  // minimum code size
    // A clear code before every pixel keeps all codes 3 bits wide, so no
    // compression is needed: clear 4, end 5.
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto code = [&](unsigned value) {
        bits |= value << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            code(4);
            code(static_cast<unsigned>(index(x, y)));
        }
    }
    code(5);
    if (bitCount > 0) {
        data.push_back(static_cast<std::uint8_t>(bits));
    }
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<std::uint8_t> MakePpm(int width, int height, const PixelFunction& pixel) {
    const std::string head =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> out(head.begin(), head.end());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            out.insert(out.end(), {c.red, c.green, c.blue});
        }
    }
    return out;
}

std::vector<std::uint8_t> MakeIcns(const std::vector<std::uint8_t>& icon) {
    std::vector<std::uint8_t> out{'i', 'c', 'n', 's'};
    Put32Big(out, static_cast<std::uint32_t>(16 + icon.size()));
    out.insert(out.end(), {'i', 'c', '1', '0'});
    Put32Big(out, static_cast<std::uint32_t>(8 + icon.size()));
    out.insert(out.end(), icon.begin(), icon.end());
    return out;
}

namespace {

std::vector<std::uint8_t> Metafile(int right, int bottom, int unitsPerInch, bool placeable,
                                   const std::vector<std::uint16_t>& extra) {
    std::vector<std::uint8_t> records;
    auto record = [&](unsigned function, std::initializer_list<int> parameters) {
        Put32(records, static_cast<std::uint32_t>(3 + parameters.size()));
        Put16(records, function);
        for (int p : parameters) {
            Put16(records, static_cast<unsigned>(p));
        }
    };
    record(0x020B, {0, 0});                  // SetWindowOrg y, x
    record(0x020C, {bottom, right});         // SetWindowExt y, x
    record(0x02FC, {0, 0x00FF, 0x0000, 0});  // CreateBrushIndirect: solid, red
    record(0x012D, {0});                     // SelectObject
    record(0x041B, {bottom * 4 / 5, right * 3 / 4, bottom / 5, right / 4});  // Rectangle
    for (std::uint16_t word : extra)
        Put16(records, word);
    record(0x0000, {});  // end
    std::vector<std::uint8_t> out;
    if (placeable) {
        std::vector<std::uint8_t> header;
        Put32(header, 0x9AC6CDD7);
        Put16(header, 0);
        Put16(header, 0);
        Put16(header, 0);
        Put16(header, static_cast<unsigned>(right));
        Put16(header, static_cast<unsigned>(bottom));
        Put16(header, static_cast<unsigned>(unitsPerInch));
        Put32(header, 0);
        unsigned checksum = 0;
        for (std::size_t i = 0; i < header.size(); i += 2) {
            checksum ^= header[i] | header[i + 1] << 8;
        }
        Put16(header, checksum);
        out = header;
    }
    Put16(out, 1);       // in memory
    Put16(out, 9);       // header words
    Put16(out, 0x0300);  // version
    Put32(out, static_cast<std::uint32_t>((18 + records.size()) / 2));
    Put16(out, 1);  // objects
    Put32(out, 7);  // largest record, in words
    Put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

}  // namespace

std::vector<std::uint8_t> MakeWmf(int right, int bottom, int unitsPerInch, bool placeable) {
    return Metafile(right, bottom, unitsPerInch, placeable, {});
}

std::vector<std::uint8_t> MakeWmfWithRecords(int right, int bottom, int unitsPerInch,
                                             const std::vector<std::uint16_t>& records) {
    return Metafile(right, bottom, unitsPerInch, true, records);
}

TestDirectory::TestDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvarion-picture-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path = pattern;
}

TestDirectory::~TestDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TestDirectory::Write(const std::string& name,
                                           const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path / name;
    test_support::WriteBytes(file, bytes);
    return file;
}

int GlibWarningCount() { return warnings; }

int OpenFileCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}
