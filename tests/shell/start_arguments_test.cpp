// The command line of `kelvarion`: the help and the version stop the start;
// anything else leaves the window to open as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/start_arguments.h"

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

}  // namespace
