// Heights turned into levels: every level a number from 0 to 1, whatever the
// heights' span.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "terrain/elevation_levels.h"

namespace {

// 1e308 - -1e308 is infinite as a double, so dividing by the plain span would turn the middle
// height into 0 and the highest into NaN.
TEST(ElevationLevels, StayWithinZeroAndOneWhenTheSpanOverflowsADouble) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> heights;
        std::vector<double> levels;
    };
    for (const Case& c : {
             Case{"1e308 apart", {-1e308, 0.0, 1e308, 5e307}, {0.0, 0.5, 1.0, 0.75}},
             Case{"the double's limits", {DBL_MAX, -DBL_MAX, 0.0}, {1.0, 0.0, 0.5}},
             Case{"beside an invalid sample", {-DBL_MAX, kNaN, DBL_MAX}, {0.0, 0.0, 1.0}},
             Case{"an ordinary span", {-2.0, 2.0, 1.0}, {0.0, 1.0, 0.75}},
         }) {
        SCOPED_TRACE(c.name);
        // The levels are written over the heights, so a copy is converted and the case keeps its
        // input.
        std::vector<double> values = c.heights;
        const ElevationRange range = HeightsToLevels(values.data(), values.size(), false, 0.0);
        // Among these cases a NaN stands only at index 1; there the count is 3 - 1 = 2, and the
        // NaN's own level is 0.
        EXPECT_EQ(range.validCount, c.heights.size() - (std::isnan(c.heights[1]) ? 1 : 0));
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], c.levels[i]) << "sample " << i;
    }
}

}  // namespace
