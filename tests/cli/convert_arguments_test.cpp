/*
 * Feeds tables of command lines to ParseConvertArguments and compares the action, the settings or
 * a piece of the error message with what each row expects. Four tests share ParseCase and Check;
 * the others need settings that Check does not compare, so they declare their own row type and
 * loop. Expected messages are fragments of the French text, so rewording a message in the parser
 * can break rows here. Each row is parsed on its own and labelled with its arguments, so a failure
 * names the command line that caused it.
 */
#include "cli/convert_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows fill these fields by position, so a new field belongs at the end or every longer row
// shifts. The defaults are the settings expected when the option is absent: a row that names only
// its arguments, action and format also checks that height stays 10, divisions 10 x 10 and quads
// off.
struct ParseCase {
    std::vector<std::string> arguments;
    CommandAction action;
    ExportFormat format = ExportFormat::Anim8or;
    double maxHeight = 10.0;
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    std::int32_t quadMode = 0;
    std::string error = {};  // expected within the message of a usage error
};

constexpr auto kConvert = CommandAction::Convert;
constexpr auto kRefused = CommandAction::UsageError;
constexpr auto kAn8 = ExportFormat::Anim8or;
constexpr auto kVideoscape = ExportFormat::Videoscape;
constexpr auto kWavefront = ExportFormat::Wavefront;

// A command line refused with error in its message.
ParseCase Refusal(std::vector<std::string> arguments, std::string error) {
    // The fields between action and error keep their defaults, since Check reads none of them for
    // a refusal; setting error afterwards spares each row from spelling out five unused values.
    ParseCase c{std::move(arguments), kRefused};
    c.error = std::move(error);
    return c;
}

// The brackets show where each argument begins and ends, so that an empty one or one with a
// leading space can be seen: a height given as an empty string ends in "[--height] [] ".
std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += "[" + argument + "] ";
    return text;
}

// An ASSERT that fails here leaves Check only, not the test that called it, so the rows after a
// failing one still run.
void Check(const ParseCase& c) {
    SCOPED_TRACE(Joined(c.arguments));
    CommandLine line = ParseConvertArguments(c.arguments);
    ASSERT_EQ(line.action, c.action) << line.error;
    // The message is searched for a fragment rather than compared whole, so a row pins only the
    // part that matters, such as the quoted argument or the allowed range.
    if (c.action == kRefused) {
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        return;
    }
    // For help and version the action is the whole result; the settings are not compared.
    if (c.action != kConvert) return;
    EXPECT_EQ(line.settings.format, c.format);
    // Compared exactly, not within a tolerance: the parser has to give the same double as the
    // compiler does for the literal in the row.
    EXPECT_EQ(line.settings.terrain.maxHeight, c.maxHeight);
    EXPECT_EQ(line.settings.terrain.divisionsX, c.divisionsX);
    EXPECT_EQ(line.settings.terrain.divisionsZ, c.divisionsZ);
    EXPECT_EQ(line.settings.terrain.quadMode, c.quadMode);
}

TEST(ConvertArguments, FormatFromOptionOrExtension) {
    // The rows settle which source wins: --format beats the extension, the last --format beats an
    // earlier one, and its place among the paths does not matter. Only the final extension counts,
    // so "out.obj.bak" is refused although it contains ".obj", while a name without an extension
    // is accepted once --format is given.
    const ParseCase cases[] = {
        {{"a.bmp", "out.an8"}, kConvert, kAn8},
        {{"a.bmp", "out.obj"}, kConvert, kWavefront},
        {{"a.bmp", "out.obj", "--format", "videoscape"}, kConvert, kVideoscape},
        {{"--format=an8", "a.bmp", "out.obj"}, kConvert, kAn8},
        {{"a.bmp", "--format", "wavefront", "hill"}, kConvert, kWavefront},
        {{"a.bmp", "out.obj", "--format", "an8", "--format", "videoscape"}, kConvert, kVideoscape},
        // Extensions are matched in any case, as the writers' naming rule does.
        {{"a.bmp", "out.OBJ"}, kConvert, kWavefront},
        {{"a.bmp", "Model.STL"}, kConvert, ExportFormat::Stl},
        {{"a.bmp", "out.Ply"}, kConvert, ExportFormat::Ply},
        Refusal({"a.bmp", "out.obj.bak"}, "« out.obj.bak »"),
        Refusal({"a.bmp", "out.txt"}, "--format"),
        {{"a.bmp", "out.stl"}, kConvert, ExportFormat::Stl},
        {{"a.bmp", "out.3mf"}, kConvert, ExportFormat::ThreeMf},
        {{"a.bmp", "out.glb"}, kConvert, ExportFormat::Gltf},
        {{"a.bmp", "out.ply"}, kConvert, ExportFormat::Ply},
        {{"a.bmp", "out", "--format", "stl"}, kConvert, ExportFormat::Stl},
        {{"a.bmp", "out", "--format=3mf"}, kConvert, ExportFormat::ThreeMf},
        {{"a.bmp", "out", "--format", "glb"}, kConvert, ExportFormat::Gltf},
        {{"a.bmp", "out", "--format", "ply"}, kConvert, ExportFormat::Ply},
        Refusal({"a.bmp", "out.an8", "--format", "gltf"}, "« gltf »"),
        Refusal({"a.bmp", "out.an8", "--format"}, "attend une valeur"),
    };
    for (const ParseCase& c : cases)
        Check(c);
}

TEST(ConvertArguments, PathsAndOptions) {
    // After "--" arguments are paths even when they begin with a dash, and a lone "-" is a path
    // too. Help and version need no complete pair of paths, but arguments are judged in order:
    // "--bogus" before "--help" is still refused.
    const ParseCase cases[] = {
        Refusal({}, "Il manque l'image"),
        Refusal({"a.bmp"}, "Il manque le fichier"),
        Refusal({"a.bmp", "b.an8", "c.an8"}, "« c.an8 »"),
        Refusal({"a.bmp", "b.an8", "--bogus"}, "Option inconnue : « --bogus »"),
        {{"a.bmp", "b.an8", "--quads"}, kConvert, kAn8, 10, 10, 10, 1},
        Refusal({"a.bmp", "b.an8", "--quads=1"}, "ne prend pas de valeur"),
        {{"--", "-a.bmp", "--b.an8"}, kConvert, kAn8},
        {{"-", "b.an8"}, kConvert, kAn8},
        {{"a.bmp", "b.an8", "--help"}, CommandAction::ShowHelp},
        {{"-h"}, CommandAction::ShowHelp},
        {{"--version", "a.bmp"}, CommandAction::ShowVersion},
        Refusal({"--bogus", "--help"}, "« --bogus »"),
    };
    for (const ParseCase& c : cases)
        Check(c);

    // Check does not look at the paths, so this line is parsed again to see that both keep their
    // leading dashes and their order.
    CommandLine line = ParseConvertArguments({"--", "-a.bmp", "--b.an8"});
    EXPECT_EQ(line.settings.picturePath, "-a.bmp");
    EXPECT_EQ(line.settings.outputPath, "--b.an8");
}

// The thickness defaults to 2 and may run from 0 to 1000, both ends included. A value out of
// range, "nan" and a number followed by a unit all get the same refusal.
TEST(ConvertArguments, BaseOfTheSolids) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        double base;
    };
    // Each element names Case because a bare braced list gives the loop no type to deduce. The
    // base of a refused row is a filler that is not read.
    for (const Case& c :
         {Case{{"a.bmp", "b.stl"}, true, 2.0}, Case{{"a.bmp", "b.stl", "--base", "0"}, true, 0.0},
          Case{{"a.bmp", "b.stl", "--base=12.5"}, true, 12.5},
          Case{{"a.bmp", "b.stl", "--base", "1000"}, true, 1000.0},
          Case{{"a.bmp", "b.stl", "--base", "1000.5"}, false, 0},
          Case{{"a.bmp", "b.stl", "--base", "-1"}, false, 0},
          Case{{"a.bmp", "b.stl", "--base", "nan"}, false, 0},
          Case{{"a.bmp", "b.stl", "--base", "2mm"}, false, 0}}) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertArguments(c.arguments);
        if (!c.accepted) {
            EXPECT_EQ(line.action, kRefused);
            EXPECT_NE(line.error.find("Socle refusé"), std::string::npos) << line.error;
            continue;
        }
        ASSERT_EQ(line.action, kConvert) << line.error;
        EXPECT_EQ(line.settings.terrain.baseThickness, c.base);
    }
}

TEST(ConvertArguments, Divisions) {
    // One number sets both axes and "40x20" sets X then Z, each from 0 to 4096 inclusive. Two
    // refusals are told apart: a whole number that is out of range, even one too large for 32 bits
    // such as 99999999999, gets the range message, while text of the wrong form gets "Divisions
    // invalides". The separator is a lower-case x only, and spaces, fractions and missing numbers
    // count as wrong form.
    const ParseCase cases[] = {
        {{"a.bmp", "b.an8", "--divisions", "40"}, kConvert, kAn8, 10, 40, 40},
        {{"a.bmp", "b.an8", "--divisions=40x20"}, kConvert, kAn8, 10, 40, 20},
        {{"a.bmp", "b.an8", "--divisions", "0x4096"}, kConvert, kAn8, 10, 0, 4096},
        {{"a.bmp", "b.an8", "--divisions", "0"}, kConvert, kAn8, 10, 0, 0},
        Refusal({"a.bmp", "b.an8", "--divisions", "4097"}, "de 0 à 4096"),
        Refusal({"a.bmp", "b.an8", "--divisions", "10x4097"}, "de 0 à 4096"),
        Refusal({"a.bmp", "b.an8", "--divisions", "-1x3"}, "de 0 à 4096"),
        Refusal({"a.bmp", "b.an8", "--divisions", "99999999999"}, "de 0 à 4096"),
        Refusal({"a.bmp", "b.an8", "--divisions", "40x"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions", "x40"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions", "4x5x6"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions", "40X20"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions", " 40"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions", "2.5"}, "Divisions invalides"),
        Refusal({"a.bmp", "b.an8", "--divisions="}, "Divisions invalides"),
    };
    for (const ParseCase& c : cases)
        Check(c);
}

TEST(ConvertArguments, FullResolutionAndSimplification) {
    struct Case {
        std::vector<std::string> arguments;
        // Comes before the defaulted fields, so each row has to state whether it expects a
        // refusal.
        const char* refusal;  // within the usage error, or null when accepted
        std::int32_t fullResolution = 0;
        double maxError = 0.0;
        std::int64_t maxTriangles = 0;
        std::int32_t divisionsX = 10;
    };
    // The largest division count depends on simplification: 4096 without it, 16384 with it. 5000
    // is therefore accepted beside "--simplify 0.01" whichever option comes first, so the limit
    // can only be settled once both are known. An error of 0 means no simplification, and 5000 is
    // refused again. A triangle budget starts at 2.
    const Case cases[] = {
        {{"a.bmp", "b.obj", "--divisions", "full"}, nullptr, 1},
        {{"a.bmp", "b.obj", "--divisions=full", "--simplify", "0.005"}, nullptr, 1, 0.005},
        {{"a.bmp", "b.obj", "--triangles", "5000"}, nullptr, 0, 0.0, 5000},
        {{"a.bmp", "b.obj", "--simplify=0.01", "--triangles=2"}, nullptr, 0, 0.01, 2},
        // A simplified grid may be larger than a dense one.
        {{"a.bmp", "b.obj", "--divisions", "16384", "--simplify", "0.01"},
         nullptr,
         0,
         0.01,
         0,
         16384},
        {{"a.bmp", "b.obj", "--simplify", "0.01", "--divisions", "5000"},
         nullptr,
         0,
         0.01,
         0,
         5000},
        {{"a.bmp", "b.obj", "--simplify", "0"}, nullptr},
        {{"a.bmp", "b.obj", "--divisions", "5000"}, "chaque axe va de 0 à 4096"},
        {{"a.bmp", "b.obj", "--divisions", "5000", "--simplify", "0"}, "de 0 à 4096"},
        {{"a.bmp", "b.obj", "--divisions", "16385", "--simplify", "0.01"}, "jusqu'à 16384"},
        {{"a.bmp", "b.obj", "--divisions", "Full"}, "Divisions invalides"},
        {{"a.bmp", "b.obj", "--simplify", "1.5"}, "Erreur refusée"},
        {{"a.bmp", "b.obj", "--simplify", "-0.01"}, "Erreur refusée"},
        {{"a.bmp", "b.obj", "--simplify", "1%"}, "Erreur refusée"},
        {{"a.bmp", "b.obj", "--simplify"}, "attend une valeur"},
        {{"a.bmp", "b.obj", "--triangles", "1"}, "Nombre de triangles refusé"},
        {{"a.bmp", "b.obj", "--triangles", "2.5"}, "Nombre de triangles refusé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertArguments(c.arguments);
        if (c.refusal != nullptr) {
            // This ASSERT stands in the test body itself, so a failure ends the whole test and the
            // later rows are not tried, unlike in the tests that go through Check.
            ASSERT_EQ(line.action, kRefused);
            EXPECT_NE(line.error.find(c.refusal), std::string::npos) << line.error;
            continue;
        }
        ASSERT_EQ(line.action, kConvert) << line.error;
        EXPECT_EQ(line.settings.terrain.fullResolution, c.fullResolution);
        EXPECT_EQ(line.settings.terrain.maxError, c.maxError);
        EXPECT_EQ(line.settings.terrain.maxTriangles, c.maxTriangles);
        // Only the X axis is compared; a single --divisions number setting both axes is covered by
        // the Divisions test.
        EXPECT_EQ(line.settings.terrain.divisionsX, c.divisionsX);
    }
}

TEST(ConvertArguments, Height) {
    // A height may be negative or zero but has to fit a float, whose largest value is about
    // 3.4028e38: 3.4e38 passes and -1e39 does not. Text that is no number gets one message; "inf",
    // "nan" and 1e400, which read as numbers but cannot be used, get another. The tiny negative
    // height matches 0.0 even if it is read as -0.0, as the two compare equal.
    const ParseCase cases[] = {
        {{"a.bmp", "b.an8", "--height", "2.5"}, kConvert, kAn8, 2.5},
        {{"a.bmp", "b.an8", "--height", "-7"}, kConvert, kAn8, -7.0},
        {{"a.bmp", "b.an8", "--height=1e3"}, kConvert, kAn8, 1000.0},
        {{"a.bmp", "b.an8", "--height", "0"}, kConvert, kAn8, 0.0},
        // Too small for a double: its nearest, 0, as strtod gives.
        {{"a.bmp", "b.an8", "--height", "1e-400"}, kConvert, kAn8, 0.0},
        {{"a.bmp", "b.an8", "--height=-2.5e-4000"}, kConvert, kAn8, 0.0},
        {{"a.bmp", "b.an8", "--height", "3.4e38"}, kConvert, kAn8, 3.4e38},
        // A decimal comma is no number, whatever the locale.
        Refusal({"a.bmp", "b.an8", "--height", "2,5"}, "n'est pas un nombre"),
        Refusal({"a.bmp", "b.an8", "--height", "10abc"}, "n'est pas un nombre"),
        Refusal({"a.bmp", "b.an8", "--height", ""}, "n'est pas un nombre"),
        Refusal({"a.bmp", "b.an8", "--height", "inf"}, "Hauteur refusée"),
        Refusal({"a.bmp", "b.an8", "--height", "nan"}, "Hauteur refusée"),
        Refusal({"a.bmp", "b.an8", "--height", "-1e39"}, "Hauteur refusée"),
        Refusal({"a.bmp", "b.an8", "--height", "1e400"}, "Hauteur refusée"),
    };
    for (const ParseCase& c : cases)
        Check(c);
}

TEST(ConvertArguments, MapScaleAndExaggeration) {
    // A row that leaves out error is expected to be accepted. Refused rows write 0 and 1 only to
    // reach the error field by position.
    const struct {
        std::vector<std::string> arguments;
        double mapScale = 0.0;
        double exaggeration = 1.0;
        std::string error = {};  // expected within the message of a refusal
    } cases[] = {
        {{"a.tif", "b.stl", "--scale", "250000"}, 250000.0},
        {{"a.tif", "b.stl", "--scale=0.5"}, 0.5},
        {{"a.tif", "b.stl", "--scale", "0"}, 0, 1, "Échelle refusée : « 0 »"},
        {{"a.tif", "b.stl", "--scale", "-100"}, 0, 1, "au-dessus de 0"},
        {{"a.tif", "b.stl", "--scale", "inf"}, 0, 1, "Échelle refusée"},
        {{"a.tif", "b.stl", "--scale", "1:1000"}, 0, 1, "Échelle refusée"},
        {{"a.tif", "b.stl", "--scale", "1000", "--size", "80"}, 0, 1, "--scale et --size"},
        // Any relief, a picture's too.
        {{"a.bmp", "b.stl", "--exaggeration", "3"}, 0, 3.0},
        {{"a.bmp", "b.stl", "--height", "2e38", "--exaggeration", "2"},
         0,
         1,
         "Exagération hors limites"},
        {{"a.tif", "b.stl", "--true-scale", "--exaggeration", "1e38"}, 0, 1e38},
    };
    // The product of height and exaggeration has to stay in float range: 2e38 times 2 is 4e38,
    // hence the refusal. With --true-scale an exaggeration of 1e38 passes, although the default
    // height of 10 times it would be 1e39.
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertArguments(c.arguments);
        if (!c.error.empty()) {
            EXPECT_EQ(line.action, kRefused);
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        } else {
            ASSERT_EQ(line.action, kConvert) << line.error;
            EXPECT_EQ(line.settings.mapScale, c.mapScale);
            EXPECT_EQ(line.settings.terrain.exaggeration, c.exaggeration);
            // A map scale keeps the ground's proportions.
            EXPECT_EQ(line.settings.terrain.keepAspect, c.mapScale > 0 || line.settings.trueScale);
        }
    }
}

TEST(ConvertArguments, Threads) {
    // Without the option the setting is 0, yet an explicit 0 is refused, so a 0 in the settings
    // tells that no count was given. Accepted counts run from 1 to 1024, both ends included.
    const struct {
        std::vector<std::string> arguments;
        std::int32_t threads;
        std::string error = {};  // expected within the message of a refusal
    } cases[] = {
        {{"a.bmp", "out.obj"}, 0},
        {{"a.bmp", "out.obj", "--threads", "1"}, 1},
        {{"--threads=12", "a.bmp", "out.obj"}, 12},
        {{"a.bmp", "out.obj", "--threads", "1024"}, 1024},
        {{"a.bmp", "out.obj", "--threads", "0"}, 0, "Nombre de fils refusé : « 0 »"},
        {{"a.bmp", "out.obj", "--threads", "-2"}, 0, "Nombre de fils refusé"},
        {{"a.bmp", "out.obj", "--threads", "1025"}, 0, "de 1 à 1024"},
        {{"a.bmp", "out.obj", "--threads", "2.5"}, 0, "Nombre de fils refusé"},
        {{"a.bmp", "out.obj", "--threads"}, 0, "attend une valeur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertArguments(c.arguments);
        if (!c.error.empty()) {
            EXPECT_EQ(line.action, kRefused);
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        } else {
            ASSERT_EQ(line.action, kConvert) << line.error;
            // Reached for accepted rows only; the 0 in a refused row is a filler, whereas in the
            // first row it is the expected default.
            EXPECT_EQ(line.settings.threads, c.threads);
        }
    }
}

}  // namespace
