/*
 * Checks that Filled puts its texts into a pattern, one for each {} in turn or by number as in
 * {1}, and leaves a place with no text to fill it, such as {9}, as written.
 */
#include "terrain/message_pattern.h"

#include <gtest/gtest.h>

namespace {

TEST(MessagePattern, FillsPlacesInOrderOrByNumber) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"« {} » ne couvre pas le modèle : {} %", "« a.tif » ne couvre pas le modèle : 50 %"},
        {"{1} % of « {0} »", "50 % of « a.tif »"},
        {"{}{}{}", "a.tif50{}"},
        {"no place {", "no place {"},
        {"{x} {9}", "{x} {9}"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filled(c.pattern, {"a.tif", "50"}), c.expected) << c.pattern;
}

}  // namespace
