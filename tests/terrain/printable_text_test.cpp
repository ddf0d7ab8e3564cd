// Text from outside made printable: control characters and bytes that are
// no UTF-8 escaped, every other character kept.
#include "terrain/printable_text.h"

#include <gtest/gtest.h>

#include "tests/support/language.h"

namespace {

TEST(PrintableText, EscapesControlCharactersAndInvalidBytesOnly) {
    struct Case {
        const char* name;
        // The nul case passes its length, 7, since a string made from the literal alone would end
        // before the nul.
        std::string text, shown;
    };
    for (const Case& c : {
             Case{"plain, accents and symbols kept", "Modèle été 2026 – «x» €𝄞.tif",
                  "Modèle été 2026 – «x» €𝄞.tif"},
             Case{"escape sequence", "a\x1b[31mb", "a\\x1B[31mb"},
             Case{"line ends, tab, bell, nul", std::string("l\r\n\t\a\0z", 7),
                  "l\\x0D\\x0A\\x09\\x07\\x00z"},
             Case{"delete", "x\x7fy", "x\\x7Fy"},
             Case{"C1 control (CSI)",
                  "x\xc2\x9b"
                  "2Jy",
                  "x\\u009B2Jy"},
             Case{"next line and the first printable after C1", "\xc2\x85\xc2\xa0",
                  "\\u0085\xc2\xa0"},
             Case{"stray and cut-short bytes", "\xff\x80z\xe2\x82", "\\xFF\\x80z\\xE2\\x82"},
             Case{"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
             Case{"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
             Case{"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
    // The literal is split because a hex escape takes every hex digit that follows: \x1bb would be
    // read as one character.
    EXPECT_EQ(Quoted("a\x1b"
                     "b"),
              "« a\\x1Bb »");
    test_support::ScopedLanguage english("en");
    EXPECT_EQ(Quoted("a\x1b"
                     "b"),
              "“a\\x1Bb”");
}

}  // namespace
