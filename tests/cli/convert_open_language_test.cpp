// kelvarion-convert's refusal of a file it cannot open, in French as always
// and in English when the environment asks for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cli/converter_process.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = test_support::ScratchFolder;

// The converter's environment for a while: its language, over a locale
// that is not C so that LANGUAGE counts.
class ChildLanguage {
public:
    explicit ChildLanguage(const char* language) {
        if (language == nullptr) return;
        setenv("LANGUAGE", language, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    ~ChildLanguage() {
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
    }
    ChildLanguage(const ChildLanguage&) = delete;
    ChildLanguage& operator=(const ChildLanguage&) = delete;
};

TEST(ConvertOpenLanguage, AFileThatIsNoPictureIsRefusedInTheAskedLanguage) {
    Scratch scratch;
    const fs::path text = scratch.path / "notes.png";
    std::ofstream(text) << "not a picture\n";
    const fs::path grid = scratch.path / "heights.hgt";
    std::ofstream(grid) << "not a model either\n";
    const std::string t = text.string();
    const std::string g = grid.string();
    const struct {
        const char* language;  // null: the tests' French
        fs::path input;
        std::string message;  // a line of standard error
    } cases[] = {
        {nullptr, text,
         "Impossible d'obtenir l'interface IPICTURE : « " + t + " » n'est pas une image\n"},
        {"en", text, "Cannot get the IPICTURE interface: “" + t + "” is not a picture\n"},
        {nullptr, grid,
         "Impossible de lire « " + g +
             " » : aucun lecteur de modèles de terrain ne le reconnaît\n"},
        {"en", grid, "Cannot read “" + g + "”: no elevation model reader recognises it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const fs::path out = scratch.path / "out.an8";
        cli_test::ConverterRun run;
        {
            const ChildLanguage language(c.language);
            run = cli_test::RunConverter({c.input.string(), out.string()}, scratch.path);
        }
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
