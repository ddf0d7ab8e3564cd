// The converter run in French and in English: its messages follow the
// language, the files it writes do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the converter on one small grey picture, once in French and once in English, and compares
// the words on standard error and the bytes of the files written. The fixture gives each test a
// fresh folder holding the picture and removes it afterwards. Convert hands the language to the
// child process through the run's limits, so a test calls it for each language and sets the
// results against each other or against the expected text.
class ConvertRunLanguage : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/kelvarion-cli-language-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hill.bmp").string();
        using test_support::Grey;
        test_support::WriteBmp(picture, 3, 2,
                               {Grey(255), Grey(0), Grey(0), Grey(0), Grey(51), Grey(0)});
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(const std::string& language,
                                   std::vector<std::string> arguments) {
        // The limits keep a bare pointer into language, which stays alive until RunConverter
        // returns.
        cli_test::ConverterLimits limits;
        // "" is the French every test starts in.
        if (!language.empty()) limits.language = language.c_str();
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
    std::string picture;
};

TEST_F(ConvertRunLanguage, MessagesAreInTheLanguageAsked) {
    const std::string missing = (dir / "missing" / "hill.stl").string();
    // 14 mm is the height of 10 plus the base of 4. The system's own reason, No such file or
    // directory, is expected in English in both languages.
    const struct {
        const char* language;
        std::string sizeLine;
        std::string failure;
    } cases[] = {
        {"", "Modèle : 100 × 100 × 14\u00A0mm, socle compris\n",
         "kelvarion-convert : Impossible d'écrire le fichier « " + missing +
             " » : No such file or directory\n"},
        {"en", "Model: 100 × 100 × 14\u00A0mm, base included\n",
         "kelvarion-convert: Cannot write the file “" + missing + "”: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::vector<std::string> options = {"--format", "stl", "--height", "10",
                                                  "--base",   "4",   "--size",   "100"};
        std::vector<std::string> written = {picture, (dir / "hill.stl").string()};
        written.insert(written.end(), options.begin(), options.end());
        const cli_test::ConverterRun done = Convert(c.language, written);
        EXPECT_EQ(done.status, 0) << done.err;
        // The whole of standard error is compared: the size line and nothing else.
        EXPECT_EQ(done.err, c.sizeLine);

        std::vector<std::string> failing = {picture, missing};
        failing.insert(failing.end(), options.begin(), options.end());
        const cli_test::ConverterRun failed = Convert(c.language, failing);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, c.failure);
        EXPECT_EQ(failed.out, "");
    }
}

// Names inside a model (groups, objects, materials) are the file's, not
// the user's words.
TEST_F(ConvertRunLanguage, FilesAreTheSameInEveryLanguage) {
    // The first name is also the output path given to the converter; the others are files it
    // writes beside it.
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> files;  // the names written, without the folder
    } cases[] = {
        {{"--format", "wavefront", "--colour", "height"}, {"hill.obj", "hill.mtl", "hill.png"}},
        {{"--format", "3mf", "--tiles", "2x1"}, {"hill.3mf"}},
        {{"--format", "3mf", "--colour", "height"}, {"hill.3mf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front());
        for (const char* language : {"", "en"}) {
            // Both runs use the same file names in folders of their own, so a name quoted inside a
            // file, as an OBJ quotes its .mtl, cannot make the bytes differ.
            const fs::path folder = dir / (*language == '\0' ? "fr" : language);
            fs::create_directories(folder);
            std::vector<std::string> arguments = {picture, (folder / c.files.front()).string()};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const cli_test::ConverterRun run = Convert(language, arguments);
            ASSERT_EQ(run.status, 0) << run.err;
        }
        for (const std::string& name : c.files) {
            const std::string french = cli_test::ReadFile(dir / "fr" / name);
            EXPECT_FALSE(french.empty()) << name;
            EXPECT_TRUE(french == cli_test::ReadFile(dir / "en" / name)) << name;
        }
    }
}

}  // namespace
