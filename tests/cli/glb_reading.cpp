/*
 * Takes the embedded texture out of a .glb by searching its JSON as text, and decodes picture
 * files into planes of bytes. Both functions report what goes wrong as failures of the running
 * test.
 */
#include "tests/cli/glb_reading.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <cstring>

namespace cli_test {

std::string EmbeddedPicture(const std::string& glb) {
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    const std::string json = glb.substr(20, jsonLength);
    // The picture is the last view, after the mesh's.
    const std::size_t view = json.rfind("{\"buffer\":0");
    const std::size_t offset = json.find("\"byteOffset\":", view);
    const std::size_t length = json.find("\"byteLength\":", view);
    EXPECT_NE(json.find("\"images\""), std::string::npos);
    // The JSON starts at byte 20, and the binary chunk's own 8-byte header follows it. With 100
    // bytes of JSON and a byteOffset of 4000, the picture starts at 20 + 100 + 8 + 4000 = 4128. A
    // view without byteOffset starts at 0.
    const std::size_t start =
        20 + jsonLength + 8 +
        (offset != std::string::npos ? std::stoul(json.substr(offset + 13)) : 0);
    return glb.substr(start, std::stoul(json.substr(length + 13)));
}

Pixels Decoded(const std::filesystem::path& path) {
    GDALAllRegister();
    Pixels pixels;
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (dataset == nullptr) {
        ADD_FAILURE() << "not a picture: " << path;
        return pixels;
    }
    pixels.width = GDALGetRasterXSize(dataset);
    pixels.height = GDALGetRasterYSize(dataset);
    // Three whole planes, one after another, which is how the zero spacings below make GDAL lay
    // the bands out.
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    EXPECT_GE(GDALGetRasterCount(dataset), 3);
    EXPECT_EQ(
        GDALDatasetRasterIO(dataset, GF_Read, 0, 0, pixels.width, pixels.height, pixels.rgb.data(),
                            pixels.width, pixels.height, GDT_Byte, 3, nullptr, 0, 0, 0),
        CE_None);
    GDALClose(dataset);
    return pixels;
}

}  // namespace cli_test
