// What the raster reader must not do with a hostile file or name: reach
// the network, read another file, hang, or let a control character through
// to a message; and a read that fails midway says why.
#include <gdal.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "picture/picture_loading.h"
#include "platform/raster_file.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/counting_server.h"
#include "tests/support/elevation_fixture.h"

namespace {

using test_support::CountingServer;
using test_support::RasterFixture;
using test_support::WriteModel;

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

struct Read {
    Read(const std::string& path) { result = ReadPictureFile(image, path.c_str(), message); }
    ~Read() { ReleasePicture(image); }
    PictureImage image;
    std::string message;
    WorkResult result = WorkResult::Done;
};

// Files that only GDAL readers the program leaves out would open: each,
// whatever its name, is no picture, and nothing it names is reached.
TEST(HostileRaster, FilesForOtherGdalReadersAreRefusedWithoutReachingWhatTheyName) {
    CountingServer server;
    TestDirectory directory;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    const auto cache = directory.path / "cache";
    directory.Write("own.bin", std::vector<std::uint8_t>(64, 0x42));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"network.jpg",
         "<VRTDataset rasterXSize=\"2\" rasterYSize=\"2\"><VRTRasterBand dataType=\"Float32\" "
         "band=\"1\"><SimpleSource><SourceFilename>/vsicurl/" +
             url +
             "/x.tif</SourceFilename><SourceBand>1</SourceBand></SimpleSource></VRTRasterBand>"
             "</VRTDataset>\n"},
        {"map.png",
         "<GDAL_WMS><Service name=\"TMS\"><ServerUrl>" + url +
             "/${z}/${x}/${y}.png</ServerUrl></Service><DataWindow><UpperLeftX>-20037508.34"
             "</UpperLeftX><UpperLeftY>20037508.34</UpperLeftY><LowerRightX>20037508.34"
             "</LowerRightX><LowerRightY>-20037508.34</LowerRightY><TileLevel>1</TileLevel>"
             "<TileCountX>1</TileCountX><TileCountY>1</TileCountY><YOrigin>top</YOrigin>"
             "</DataWindow><Projection>EPSG:3857</Projection><BlockSizeX>256</BlockSizeX>"
             "<BlockSizeY>256</BlockSizeY><BandsCount>1</BandsCount><Cache><Path>" +
             cache.string() + "</Path></Cache></GDAL_WMS>\n"},
        {"raw.tif",
         "<VRTDataset rasterXSize=\"4\" rasterYSize=\"4\"><VRTRasterBand dataType=\"Float32\" "
         "band=\"1\" subClass=\"VRTRawRasterBand\"><SourceFilename relativeToVRT=\"1\">own.bin"
         "</SourceFilename></VRTRasterBand></VRTDataset>\n"},
        {"raw.hgt",
         "<VRTDataset rasterXSize=\"4\" rasterYSize=\"4\"><VRTRasterBand dataType=\"Float32\" "
         "band=\"1\" subClass=\"VRTRawRasterBand\"><SourceFilename>" +
             (directory.path / "own.bin").string() +
             "</SourceFilename></VRTRasterBand></VRTDataset>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read(directory.Write(c.name, Text(c.text)));
        EXPECT_EQ(read.result, WorkResult::Refused);
        EXPECT_NE(
            read.message.find(std::string("« ") + directory.path.string() + "/" + c.name + " »"),
            std::string::npos)
            << read.message;
        EXPECT_FALSE(read.image.elevation);
    }
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(cache));
}

// The reader itself refuses GDAL's virtual file systems, whatever its
// caller checked before: a model in GDAL's memory is there to be read.
TEST(HostileRaster, TheRasterReaderRefusesVirtualFileSystemPaths) {
    CountingServer server;
    RasterFixture model;
    model.width = 2;
    model.height = 1;
    model.samples = {1, 2};
    WriteModel("/vsimem/model.tif", model);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/model.tif";
    for (const std::string& path :
         {std::string("/vsimem/model.tif"), "/vsicurl/" + url,
          std::string("/vsizip//vsimem/model.zip/model.tif"), "/vsicurl_streaming/" + url}) {
        SCOPED_TRACE(path);
        platform::RasterDescription description;
        std::string error;
        platform::RasterFile* file = platform::OpenRaster(path.c_str(), description, error);
        EXPECT_EQ(file, nullptr);
        EXPECT_FALSE(error.empty());
        platform::CloseRaster(file);
    }
    VSIUnlink("/vsimem/model.tif");
    EXPECT_EQ(server.Connections(), 0);
}

TEST(HostileRaster, ControlCharactersOfANameAreShownEscaped) {
    TestDirectory directory;
    directory.Write("own.bin", std::vector<std::uint8_t>(16, 0));
    struct Case {
        std::string name, shown;
        bool exists;
    };
    for (const Case& c : {Case{"esc\x1b[2J.jpg", "esc\\x1B[2J.jpg", true},
                          Case{"csi\xc2\x9b"
                               "31m.tif",
                               "csi\\u009B31m.tif", true},
                          Case{"bell\a del\x7f.png", "bell\\x07 del\\x7F.png", false},
                          Case{"line\nbad\xff.asc", "line\\x0Abad\\xFF.asc", false}}) {
        SCOPED_TRACE(c.shown);
        if (c.exists) directory.Write(c.name, Text("<VRTDataset rasterXSize=\"1\"/>\n"));
        const Read read((directory.path / c.name).string());
        EXPECT_EQ(read.result, WorkResult::Refused);
        EXPECT_NE(read.message.find(c.shown + " »"), std::string::npos) << read.message;
        for (const char ch : read.message) {
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "control byte " << int(byte);
        }
    }
}

// The offset and size in its file of one block of a GeoTIFF's first band.
std::pair<long, long> BlockPlace(const std::filesystem::path& path, int x, int y) {
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    const std::string at = std::to_string(x) + "_" + std::to_string(y);
    const char* offset = GDALGetMetadataItem(band, ("BLOCK_OFFSET_" + at).c_str(), "TIFF");
    const char* size = GDALGetMetadataItem(band, ("BLOCK_SIZE_" + at).c_str(), "TIFF");
    const std::pair<long, long> place{offset ? std::stol(offset) : 0, size ? std::stol(size) : 0};
    GDALClose(dataset);
    return place;
}

// A compressed model of 16 blocks whose eleventh is garbage: the read stops
// there with GDAL's reason, from whichever thread decoded the block.
TEST(HostileRaster, AModelWhoseReadFailsMidwayIsRefusedWithGdalsReason) {
    TestDirectory directory;
    const auto path = directory.path / "model.tif";
    RasterFixture model;
    model.width = 64;
    model.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
        model.samples.push_back(i % 97);
    model.options = {"COMPRESS=DEFLATE", "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16"};
    WriteModel(path, model);
    const auto [offset, size] = BlockPlace(path, 2, 2);
    ASSERT_GT(size, 0);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        const std::string garbage(static_cast<std::size_t>(size), '\xff');
        file.write(garbage.data(), size);
    }
    const Read read(path.string());
    EXPECT_EQ(read.result, WorkResult::Refused);
    const std::string prefix = "Impossible de lire les altitudes de « " + path.string() + " » : ";
    ASSERT_EQ(read.message.compare(0, prefix.size(), prefix), 0) << read.message;
    EXPECT_GT(read.message.size(), prefix.size());
    EXPECT_EQ(read.message.find("lecture interrompue"), std::string::npos) << read.message;
    // The file is named as it was given, not as the reader reached it.
    EXPECT_EQ(read.message.find("/proc/self/fd"), std::string::npos) << read.message;
}

}  // namespace
