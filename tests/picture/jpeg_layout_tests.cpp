// The walk over a JPEG's markers that bounds its decode and finds its end.
#include <gtest/gtest.h>

#include <vector>

#include "picture/jpeg_layout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kStart = {0xFF, 0xD8};
const Bytes kEnd = {0xFF, 0xD9};
// A segment's length counts its own two bytes.
const Bytes kComment = {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
// A scan header, then entropy-coded bytes holding a stuffed 0xFF and a
// restart marker, neither of which ends the scan.
const Bytes kScan = {0xFF, 0xDA, 0x00, 0x03, 0x01, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(JpegLayout, CountsScansAndFindsTheEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        int scans;
        bool complete;
    };
    const Bytes whole = Join({kStart, kComment, kScan, kEnd});
    const Case cases[] = {
        {"one scan", whole, 1, true},
        {"three scans", Join({kStart, kScan, kScan, kScan, kEnd}), 3, true},
        {"fill bytes before a marker", Join({kStart, {0xFF, 0xFF}, kScan, kEnd}), 1, true},
        {"cut inside the scan", Bytes(whole.begin(), whole.end() - 3), 1, false},
        {"cut after a lone 0xFF", Bytes(whole.begin(), whole.end() - 1), 1, false},
        {"a length past the end", Join({kStart, {0xFF, 0xFE, 0x40, 0x00, 1, 2}}), 0, false},
        {"no start of image", Join({kComment, kScan, kEnd}), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegLayout layout = ReadJpegLayout(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(layout.scans, c.scans);
        EXPECT_EQ(layout.complete, c.complete);
    }
}

}  // namespace
