// The command line of `kelvarion`: the help and the version stop the start;
// anything else leaves the window to open as before. The help and the
// refusal without a display speak the user's language.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/start_arguments.h"
#include "tests/support/language.h"
#include "tests/support/text_lines.h"

namespace {

struct ArgumentsCase {
    std::vector<const char*> arguments;
    StartAction action;
};

TEST(StartArgumentsTest, TheFirstHelpOrVersionBeforeTheEndOfOptionsDecides) {
    const ArgumentsCase cases[] = {
        {{}, StartAction::Window},
        {{"--help"}, StartAction::ShowHelp},
        {{"-h"}, StartAction::ShowHelp},
        {{"--version"}, StartAction::ShowVersion},
        {{"picture.jpg", "--version", "--help"}, StartAction::ShowVersion},
        {{"--help", "--version"}, StartAction::ShowHelp},
        {{"--", "--help"}, StartAction::Window},
        {{"--helpme", "-version", "--version=1"}, StartAction::Window},
        {{"picture.jpg"}, StartAction::Window},
    };
    for (const ArgumentsCase& c : cases) {
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(" ") + argument;
        EXPECT_EQ(ReadStartArguments(static_cast<int>(c.arguments.size()), c.arguments.data()),
                  c.action)
            << "kelvarion" << line;
    }
}

TEST(StartArgumentsTest, TheFirstArgumentThatIsNoOptionIsTheFileToOpen) {
    const struct {
        std::vector<const char*> arguments;
        const char* file;
    } cases[] = {
        {{}, nullptr},
        {{"hill.jpg"}, "hill.jpg"},
        {{"--weird", "hill.jpg", "other.png"}, "hill.jpg"},
        {{"--", "--help"}, "--help"},
        {{"-"}, "-"},
        {{"--"}, nullptr},
    };
    for (const auto& c : cases) {
        const char* file = StartFile(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(file == nullptr ? std::string("(none)") : std::string(file),
                  c.file == nullptr ? std::string("(none)") : std::string(c.file));
    }
}

using test_support::Lines;

bool HasLetters(const std::string& line) {
    for (char c : line)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

std::string Golden(const char* name) {
    std::string path = KELVARION_SOURCE_DIR "/tests/shell/texts/";
    path += name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The French help is byte for byte texts/usage.fr.txt, which a change of the
// help changes with it.
TEST(ProgramUsageText, InEnglishEveryLineIsTranslatedAndFitsATerminal) {
    const std::string french = ProgramUsageText();
    EXPECT_EQ(french, Golden("usage.fr.txt"));
    std::string english;
    {
        test_support::ScopedLanguage language("en");
        english = ProgramUsageText();
    }
    EXPECT_EQ(ProgramUsageText(), french) << "French again once English is over";
    const std::vector<std::string> frenchLines = Lines(french);
    const std::vector<std::string> englishLines = Lines(english);
    for (const std::string& line : englishLines) {
        EXPECT_LE(line.size(), 80u) << line;
        if (!HasLetters(line)) continue;
        for (const std::string& other : frenchLines)
            EXPECT_NE(line, other) << "left in French";
    }
}

#ifdef KELVARION_PROGRAM
struct ProgramRun {
    int status = -1;
    std::string said;
};

// The built kelvarion run by the shell: "env ENVIRONMENT kelvarion TAIL",
// with what it wrote to the pipe.
ProgramRun RunKelvarion(const std::string& environment, const std::string& tail) {
    const std::string command = "env " + environment + " '" KELVARION_PROGRAM "' " + tail;
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.said.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The program prints the texts above in the language its environment asks
// for, whatever the test's own: its help alone on the standard output, and
// without a display its refusal alone on the standard error.
TEST(KelvarionProgram, HelpAndNoDisplayInFrenchAndEnglish) {
    std::string englishHelp;
    std::string englishRefusal;
    {
        test_support::ScopedLanguage language("en");
        englishHelp = ProgramUsageText();
        englishRefusal = NoDisplayText();
    }
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY ";
    const struct {
        std::string environment;
        std::string tail;
        int status;
        std::string said;
    } cases[] = {
        {"LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8", "--help 2>&1", 0, Golden("usage.fr.txt")},
        {"LANGUAGE=en LC_ALL=C.UTF-8", "--help 2>&1", 0, englishHelp},
        {noDisplay + "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8", "2>&1 >/dev/null", 1,
         "kelvarion : aucun affichage graphique n'est disponible (la variable DISPLAY est-elle "
         "définie ?).\nPour convertir une image en modèle 3D sans fenêtre, utilisez "
         "kelvarion-convert.\n"},
        {noDisplay + "LANGUAGE=en LC_ALL=C.UTF-8", "2>&1 >/dev/null", 1, englishRefusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " kelvarion " + c.tail);
        const ProgramRun run = RunKelvarion(c.environment, c.tail);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.said, c.said);
    }
    EXPECT_NE(englishHelp, Golden("usage.fr.txt"));
    EXPECT_EQ(englishRefusal.find("aucun"), std::string::npos) << englishRefusal;
}
#endif

}  // namespace
