// The terrain every writer benchmark exports: a synthetic 4097 x 4097
// picture at 2048 x 2048 divisions, the same in every program so that their
// files and figures compare.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kPictureSize = 4097;
constexpr int kDivisions = 2048;
constexpr double kMaxHeight = 10.0;

// Rolling hills with some grain, so that the heights take many values;
// kPictureSize² pixels of 4 bytes, rows from the top, the formula counting
// them from the bottom so that the files stay those of earlier runs. Made once.
const std::vector<std::uint8_t>& SyntheticPixels();
// The same hills on a picture of size x size pixels.
std::vector<std::uint8_t> SyntheticPixels(int size);

}  // namespace bench
