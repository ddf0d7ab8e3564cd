// The converter's help and its refusals of the command line in the user's
// language: French as it always was, English when asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_arguments.h"
#include "tests/cli/converter_process.h"
#include "tests/support/language.h"
#include "tests/support/text_lines.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder and a way to run the converter as a separate process in
// a chosen language. The tests compare what comes out on the standard output and the standard
// error, and the exit status.
class ConvertLanguage : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kelvarion-language-XXXXXX";
        // A failure here skips the test's body, but TearDown still runs; dir is then empty and
        // there is nothing to remove.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // language: null for the tests' French; cLocale: LC_ALL=C over it.
    cli_test::ConverterRun Run(std::vector<std::string> arguments, const char* language,
                               bool cLocale = false) {
        cli_test::ConverterLimits limits;
        limits.language = language;
        limits.cLocale = cLocale;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
};

using test_support::Lines;

// One option's lines of the help: its names, then its description's lines
// under the column.
struct OptionLines {
    std::string option;  // "--help" for "-h, --help"
    std::vector<std::string> lines;
};

// Counted from zero. In "  --format FORMAT    an8" the names end at 16, spaces fill 17 to 20 and
// the description starts at 21.
constexpr std::size_t kColumn = 21;

// Groups the help by option. Two spaces and a dash open a group, a line indented by at least
// kColumn spaces continues it, and anything else closes it, so that indented text elsewhere in the
// help is not taken for a description.
std::vector<OptionLines> OptionsOf(const std::vector<std::string>& help) {
    std::vector<OptionLines> options;
    bool within = false;
    for (const std::string& line : help) {
        if (line.rfind("  -", 0) == 0) {
            // Skips a short form such as "-h, " and takes the name up to the next space. Every
            // option line must hold a long name: without "--" the substr would throw.
            const std::size_t name = line.find("--");
            options.push_back({line.substr(name, line.find(' ', name) - name), {line}});
            within = true;
        } else if (within && line.rfind(std::string(kColumn, ' '), 0) == 0) {
            // back() is valid because within becomes true only once an option has been pushed.
            options.back().lines.push_back(line);
        } else {
            within = false;
        }
    }
    return options;
}

// Looks for ASCII letters alone, whatever the locale, which is enough to tell a line with words
// from a blank one.
bool HasLetter(const std::string& line) {
    for (const char c : line)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// Whether the setting table gives option's description, which the table's
// own tests check in each language.
bool FromTheSettingTable(const std::string& option) {
    // An option that is not found counts as outside the table, so its description gets the full
    // comparison of the two languages.
    const ConvertOption* row = ConvertOptionNamed(option);
    return row != nullptr && row->setting != nullptr;
}

TEST_F(ConvertLanguage, HelpInFrenchAndInEnglish) {
    const cli_test::ConverterRun french = Run({"--help"}, nullptr);
    const cli_test::ConverterRun english = Run({"--help"}, "en");
    // Asks for English and a C locale together, to show that the locale wins.
    const cli_test::ConverterRun cLocale = Run({"--help"}, "en", true);
    ASSERT_EQ(french.status, 0) << french.err;
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(cLocale.out, french.out) << "a C locale keeps the French";
    // rfind with position 0 can match only at the start, so this tests a prefix without searching
    // the rest of the text.
    EXPECT_EQ(french.out.rfind("Utilisation : kelvarion-convert IMAGE SORTIE [options]\n"
                               "         ou : kelvarion-convert IMAGE... --output-dir REP "
                               "[options]\n",
                               0),
              0u)
        << french.out;
    EXPECT_NE(french.out.find("\nOptions :\n"
                              "  --format FORMAT    an8 (Anim8or), videoscape (Videoscape .obj),\n"
                              "                     wavefront (Wavefront .obj), stl ou 3mf "
                              "(solides pour\n"),
              std::string::npos)
        << french.out;
    EXPECT_EQ(english.out.rfind("Usage: kelvarion-convert PICTURE OUTPUT [options]\n"
                                "   or: kelvarion-convert PICTURE... --output-dir DIR [options]\n",
                                0),
              0u)
        << english.out;

    const std::vector<std::string> frenchLines = Lines(french.out);
    const std::vector<std::string> englishLines = Lines(english.out);
    const std::vector<OptionLines> frenchOptions = OptionsOf(frenchLines);
    const std::vector<OptionLines> englishOptions = OptionsOf(englishLines);
    ASSERT_EQ(englishOptions.size(), frenchOptions.size());
    // These counts must be fatal: the loops below use one index for both helps and for
    // ConvertOptions().
    ASSERT_EQ(englishOptions.size(), ConvertOptions().size());
    for (const auto* options : {&frenchOptions, &englishOptions}) {
        for (std::size_t i = 0; i < options->size(); ++i) {
            const OptionLines& option = (*options)[i];
            SCOPED_TRACE(option.lines.front());
            // Also fixes the order: the help must list the options as the table does, in both
            // languages.
            EXPECT_EQ(option.option, ConvertOptions()[i].name);
            // Every description starts in the one column, after its names.
            const std::string& first = option.lines.front();
            // Guards the two reads below, at 20 and 21. Together they require that names take at
            // most 20 characters and that at least one space parts them from the description.
            ASSERT_GT(first.size(), kColumn);
            EXPECT_EQ(first[kColumn - 1], ' ');
            EXPECT_NE(first[kColumn], ' ');
            // OptionsOf has already found 21 spaces at the start of these lines, so what remains
            // to check is that the text is not indented further.
            for (std::size_t j = 1; j < option.lines.size(); ++j)
                EXPECT_NE(option.lines[j][kColumn], ' ') << option.lines[j];
        }
    }

    // Every description and every other line with words is the catalogue's,
    // but the setting table's rows; a line of names alone may stay the same.
    std::set<std::string> described;
    for (std::size_t i = 0; i < englishOptions.size(); ++i) {
        const std::vector<std::string>& lines = englishOptions[i].lines;
        // Comes before the continue on purpose: lines from the setting table must be in the set
        // too, or the second pass below would check them after all.
        described.insert(lines.begin(), lines.end());
        if (FromTheSettingTable(englishOptions[i].option)) continue;
        // Compares whole groups, so one differing line is enough here. The search for French marks
        // below then goes line by line and catches a description translated in part.
        EXPECT_NE(lines, frenchOptions[i].lines) << "left in French: " << lines.front();
        for (const std::string& line : lines)
            for (const char* french : {" : ", " ; ", "refusé", "Hauteur", "«", " ou "})
                EXPECT_EQ(line.find(french), std::string::npos) << line;
    }
    // The second pass takes what belongs to no option, such as the usage, headings and notes. A
    // line is looked up anywhere in the French help, because the two languages may break their
    // text into different numbers of lines.
    const std::set<std::string> frenchSet(frenchLines.begin(), frenchLines.end());
    for (const std::string& line : englishLines) {
        if (!HasLetter(line) || described.count(line) != 0) continue;
        EXPECT_EQ(frenchSet.count(line), 0u) << "left in French: " << line;
        for (const char* french : {" : ", " ; ", "«"})
            EXPECT_EQ(line.find(french), std::string::npos) << line;
    }
}

// A refusal ends the run with status 2 and its message on the standard error.
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG choose, as for GNU programs;
// a C or POSIX locale keeps the French whatever LANGUAGE says, and a
// language without a catalogue too. The locales need not be generated.
TEST_F(ConvertLanguage, TheVariablesChooseInTheOrderGnuProgramsReadThem) {
    // Each row lists the variables it sets and whether English is expected; otherwise the help
    // must be French. With LANG=de_DE.UTF-8 and LANGUAGE=de:en, German has no catalogue, so the
    // next entry gives English. C.UTF-8 does not count as C, so there LANGUAGE=en is obeyed.
    const struct {
        std::vector<std::string> environment;
        bool english;
    } cases[] = {
        {{"LANG=en_GB.UTF-8"}, true},
        {{"LANG=fr_FR.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, true},
        {{"LC_MESSAGES=en_US.UTF-8", "LC_ALL=fr_FR.UTF-8"}, false},
        {{"LANG=fr_FR.UTF-8", "LANGUAGE=en"}, true},
        {{"LANG=en_GB.UTF-8", "LANGUAGE=fr"}, false},
        {{"LANG=de_DE.UTF-8"}, false},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=de:en"}, true},
        {{"LANG=C", "LANGUAGE=en"}, false},
        {{"LC_ALL=POSIX", "LANGUAGE=en"}, false},
        {{"LANG=C.UTF-8", "LANGUAGE=en"}, true},
        {{"LANG="}, false},
    };
    for (const auto& c : cases) {
        cli_test::ConverterLimits limits;
        // Blanks the four variables first, so that the language of whoever runs the tests cannot
        // decide a case. The row's own settings come after and must take the place of the blanks.
        limits.environment = {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
        limits.environment.insert(limits.environment.end(), c.environment.begin(),
                                  c.environment.end());
        const cli_test::ConverterRun run = cli_test::RunConverter({"--help"}, dir, limits);
        // If there is no line break, find gives npos and the whole output is kept; an empty output
        // thus fails the comparison instead of throwing.
        const std::string first = run.out.substr(0, run.out.find('\n'));
        EXPECT_EQ(first, c.english ? "Usage: kelvarion-convert PICTURE OUTPUT [options]"
                                   : "Utilisation : kelvarion-convert IMAGE SORTIE [options]")
            << c.environment.back();
    }
}

TEST_F(ConvertLanguage, RefusalInFrenchAndInEnglish) {
    // The last argument of each case must be the refused one: it labels the case and is looked for
    // in the English message.
    struct Case {
        std::vector<std::string> arguments;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {{"a.bmp", "b.an8", "--bogus"}, "Option inconnue : « --bogus »", "Unknown option: "},
        {{"a.bmp", "b.an8", "--format", "gltf"},
         " ; les formats sont an8, videoscape, wavefront, stl, 3mf, glb et ply\n",
         "; the formats are an8, videoscape, wavefront, stl, 3mf, glb and ply\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const cli_test::ConverterRun french = Run(c.arguments, nullptr);
        const cli_test::ConverterRun english = Run(c.arguments, "en");
        EXPECT_EQ(french.status, 2);
        EXPECT_EQ(english.status, 2);
        // A refusal must leave the standard output empty, since a model can be written there when
        // the output is "-".
        EXPECT_EQ(french.out, "");
        EXPECT_EQ(english.out, "");
        EXPECT_NE(french.err.find(c.french), std::string::npos) << french.err;
        EXPECT_NE(english.err.find(c.english), std::string::npos) << english.err;
        // The English fragment "Unknown option: " stops before the value, so the value itself is
        // checked here.
        EXPECT_NE(english.err.find(c.arguments.back()), std::string::npos) << english.err;
        // French puts a space before the colon and English does not, so the prefix alone shows
        // whether the program's name went through the right language.
        EXPECT_EQ(french.err.rfind("kelvarion-convert : ", 0), 0u) << french.err;
        EXPECT_EQ(english.err.rfind("kelvarion-convert: ", 0), 0u) << english.err;
        const std::string frenchEnd =
            "\nEssayez « kelvarion-convert --help » pour en savoir plus.\n";
        const std::string englishEnd = "\nTry “kelvarion-convert --help” for more information.\n";
        // The hint must be the very last thing written, after the message and on its own line,
        // with each language's own quotation marks.
        EXPECT_TRUE(french.err.ends_with(frenchEnd)) << french.err;
        EXPECT_TRUE(english.err.ends_with(englishEnd)) << english.err;
    }
}

// Each refusal of the converter's own in both languages: the French as it
// was, the English the catalogue's, without the French typography.
TEST(ConvertArgumentsLanguage, EveryRefusalOfTheCommandLine) {
    // Both fragments come from the same arguments parsed twice. They are parts of the messages, so
    // wording around them can change without touching the table.
    struct Case {
        std::vector<std::string> arguments;
        const char* french;   // within the French message
        const char* english;  // within the English one
    };
    // Each row should break one rule, so that its message cannot be hidden by another. Rows such
    // as --exaggeration 1e39 give no picture and still expect the message about the value: a bad
    // value is reported before missing files. Limits are approached from both sides: 1e38 fits a
    // float, but times 100 it makes 1e40, which does not; 0.5,2 increases as it must, yet 2 is
    // above 1. In "a\x01z.obj" the z also ends the escape, where a hex digit would have been read
    // as part of it.
    const Case cases[] = {
        {{"a.bmp", "b.ply", "--ramp", "viridis"}, "--ramp ne va qu'avec", "--ramp only goes with"},
        {{"a.bmp", "b.stl", "--colour", "height"},
         "le format stl ne porte pas de couleurs",
         "the stl format carries no colours"},
        {{"a.bmp", "b.3mf", "--colour", "height", "--bands", "0.5"},
         "--colour et --bands s'excluent",
         "--colour and --bands exclude each other"},
        {{"a.bmp", "-", "--format", "wavefront", "--colour", "height"},
         "--colour en wavefront écrit",
         "--colour in wavefront writes"},
        {{"a.bmp", "a\x01z.obj", "--colour", "height"},
         "--colour en wavefront : le nom",
         "--colour in wavefront: the name"},
        {{"a.bmp", "b.ply", "--colour", "height", "--tiles", "2x2"},
         "--colour et --tiles",
         "--colour and --tiles"},
        {{"a.bmp", "b.ply", "--drape", "d.png", "--colour", "height"},
         "--drape et --colour",
         "--drape and --colour"},
        {{"a.bmp", "b.stl", "--drape", "d.png"},
         "--drape ne va qu'avec ply, glb, 3mf et wavefront : le format stl",
         "--drape only goes with ply, glb, 3mf and wavefront: the stl format"},
        {{"a.bmp", "b.ply", "--drape", "d.png", "--tiles", "2x2"},
         "--drape et --tiles",
         "--drape and --tiles"},
        {{"a.bmp", "-", "--format", "wavefront", "--drape", "d.png"},
         "--drape en wavefront écrit",
         "--drape in wavefront writes"},
        {{"a.bmp", "a\x01z.obj", "--drape", "d.png"},
         "--drape en wavefront : le nom",
         "--drape in wavefront: the name"},
        {{"a.bmp", "b.an8", "--true-scale", "--height", "5"},
         "--true-scale et --height",
         "--true-scale and --height"},
        {{"a.bmp", "b.an8", "--scale", "1000", "--size", "50"},
         "--scale et --size",
         "--scale and --size"},
        {{"a.bmp", "b.an8", "--crop", "0,0,1,1", "--bbox", "6,45,7,46"},
         "--crop et --bbox",
         "--crop and --bbox"},
        {{"a.bmp", "b.an8", "--height", "1e38", "--exaggeration", "100"},
         "la hauteur fois l'exagération",
         "the height times the exaggeration"},
        {{"a.bmp", "b.stl", "--bands", "0.5,2"},
         "Bandes hors limites pour --bands : « 0.5,2 »",
         "the levels go from 0 to 1"},
        {{"a.bmp", "b.an8", "--quads=1"}, "ne prend pas de valeur", "takes no value"},
        {{"a.bmp", "b.an8", "--height"}, "attend une valeur", "needs a value"},
        {{"--output-dir", "out", "--format", "ply"},
         "Il manque les images à convertir dans « out »",
         "The pictures to convert into "},
        {{"--output-dir", "out", "a.bmp"},
         "donnez le format (an8, videoscape, wavefront, stl, 3mf, glb ou ply)",
         "give the format (an8, videoscape, wavefront, stl, 3mf, glb or ply)"},
        {{}, "Il manque l'image et le fichier", "The picture and the file to write are missing"},
        {{"a.bmp"}, "Il manque le fichier à écrire", "The file to write is missing"},
        {{"a.bmp", "b.an8", "c"}, "Argument en trop : « c »", "One argument too many: "},
        {{"a.bmp", "b.xyz"},
         "ou un nom en .an8, .obj, .stl, .3mf, .glb ou .ply",
         "or a name ending in .an8, .obj, .stl, .3mf, .glb or .ply"},
        {{"a.bmp", "b.glb", "--up", "z"}, "le format glb garde Y", "the glb format keeps Y up"},
        {{"a.bmp", "b.ply", "--bands", "0.5"},
         "le format ply n'écrit pas de bandes",
         "the ply format writes no bands"},
        {{"a.bmp", "b.stl", "--bands", "0.5", "--tiles", "2x2"},
         "--bands et --tiles",
         "--bands and --tiles"},
        {{"a.bmp", "-", "--format", "stl", "--bands", "0.5"},
         "un fichier par bande",
         "one file per band"},
        {{"--exaggeration", "1e39"}, "Exagération hors limites : « 1e39 »", "is out of range"},
        {{"--exaggeration", "0"}, "Exagération invalide", "is invalid"},
        {{"--scale", "0"}, "Échelle refusée", "Scale "},
        {{"--up", "x"}, "Axe refusé", "Axis "},
        {{"--output-dir="}, "Dossier de sortie refusé", "Output folder "},
        {{"--crop", "1,2,0,40"}, "Recadrage invalide", "W and H at least 1"},
        {{"--bbox", "abc"}, "Boîte invalide", "WEST,SOUTH,EAST,NORTH"},
        {{"--bbox", "7,45,6.5,45.5"}, "Boîte hors limites", "WEST < EAST"},
        {{"--threads", "0"}, "il faut un entier de 1 à 1024", "a whole number from 1 to 1024"},
        {{"--bands", "a"}, "Bandes invalides", "give increasing levels"},
        {{"--bands", "0.5,0.5"}, "un niveau est donné deux fois", "a level is given twice"},
        {{"--bands", "0.5,0.2"}, "les niveaux doivent aller", "the levels must increase"},
        {{"--colour", "rainbow"}, "Couleurs inconnues", "Unknown colours"},
        {{"--drape="}, "Image à draper refusée", "Picture to drape "},
    };
    for (const Case& c : cases) {
        // The French must be parsed before the scoped language below exists. That object lasts to
        // the end of the iteration, and the next case relies on its language being gone by then.
        const CommandLine french = ParseConvertArguments(c.arguments);
        SCOPED_TRACE(french.error);
        // Checked in each language, as a translation must change the message and never the
        // decision.
        EXPECT_EQ(french.action, CommandAction::UsageError);
        EXPECT_NE(french.error.find(c.french), std::string::npos);
        test_support::ScopedLanguage english("en");
        const CommandLine line = ParseConvertArguments(c.arguments);
        EXPECT_EQ(line.action, CommandAction::UsageError);
        EXPECT_NE(line.error.find(c.english), std::string::npos) << line.error;
        // A space before a colon or semicolon is French usage; finding one means that a French
        // piece was joined into the English message.
        for (const char* typography : {" : ", " ; "})
            EXPECT_EQ(line.error.find(typography), std::string::npos) << line.error;
    }
}

}  // namespace
