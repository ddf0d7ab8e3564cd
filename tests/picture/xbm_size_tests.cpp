// The size of an X bitmap read from the defines of its text.
#include <gtest/gtest.h>

#include <string>

#include "picture/xbm_size.h"

namespace {

TEST(XbmSize, ReadFromTheDefinesBeforeTheBits) {
    const struct {
        const char* text;
        bool sized;
        int width, height;
    } cases[] = {
        {"#define a_width 16\n#define a_height 7\nstatic char a_bits[] = {", true, 16, 7},
        // Hot spot defines and CR LF lines, in any order; the last one counts.
        {"#define x_x_hot 1\r\n#define x_height 3\r\n#define x_width 2\r\n#define x_width 4\r\n",
         true, 4, 3},
        {"#define width 5\n#define\theight\t6\n", true, 5, 6},
        {"#define a_width 99999999999999999999999\n#define a_height 1\n", true, 2147483647, 1},
        {"#define a_width -3\n#define a_height 1\n", true, -3, 1},
        {"#define a_width 8\nstatic char a_bits[] = {\n#define a_height 1\n", false, 0, 0},
        {" #define a_width 8\n#define a_height 1\n", false, 0, 0},
        {"#definea_width 8\n#define a_height 1\n", false, 0, 0},
        {"#define a_width eight\n#define a_height 1\n", false, 0, 0},
        {"#define a_widths 8\n#define a_height 1\n", false, 0, 0},
        {"#define a_width 8", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        int width = 0;
        int height = 0;
        EXPECT_EQ(ReadXbmSize(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                              width, height),
                  c.sized)
            << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

}  // namespace
