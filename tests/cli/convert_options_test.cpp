// The parser against the table of options: every option it lists is taken,
// and refused with its row's message, and no other is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cli/convert_arguments.h"

namespace {

// An option's samples: a value taken, one refused (both null for an option
// without a value), and what else the value needs on the line.
struct Sample {
    std::string option;
    const char* good;
    const char* bad;
    // Arguments placed before the option, for one that is only accepted with others:
    // --exaggeration comes with --true-scale, --ramp with a format and --colour height.
    std::vector<std::string> with = {};
};

// One row for each option of the parser's table; EveryOptionHasItsSamples checks the match both
// ways, so a row missing here or left over after an option is removed fails.
const Sample kSamples[] = {
    {"--format", "ply", "gltf"},
    {"--height", "2.5", "inf"},
    {"--divisions", "40x20", "40x"},
    {"--simplify", "0.01", "1.5"},
    {"--triangles", "500", "1"},
    {"--quads", nullptr, nullptr},
    {"--base", "5", "-1"},
    {"--keep-aspect", nullptr, nullptr},
    {"--size", "120", "-1"},
    {"--smooth", "2", "101"},
    {"--invert", nullptr, nullptr},
    {"--water", "0.2", "1.5"},
    {"--nodata", "fill", "none"},
    {"--cut-below", "0.1", "inf"},
    {"--tiles", "2x3", "0x2"},
    {"--scale", "100000", "0"},
    {"--true-scale", nullptr, nullptr},
    {"--exaggeration", "2", "0", {"--true-scale"}},
    {"--up", "z", "x"},
    {"--output-dir", "folder", "", {"--format", "ply"}},
    {"--crop", "1,2,30,40", "1,2,0,40"},
    {"--bbox", "6.5,45,7,45.5", "7,45,6.5,45.5"},
    {"--reproject", nullptr, nullptr},
    {"--bands", "0.2,0.5", "0.5,0.2", {"--format", "stl"}},
    {"--colour", "shade", "rainbow", {"--format", "ply"}},
    {"--ramp", "viridis", "sunset", {"--format", "ply", "--colour", "height"}},
    {"--drape", "map.png", "", {"--format", "ply"}},
    {"--threads", "4", "0"},
    {"--help", nullptr, nullptr},
    {"--version", nullptr, nullptr},
};

const Sample* SampleOf(const std::string& option) {
    for (const Sample& sample : kSamples)
        if (sample.option == option) return &sample;
    return nullptr;
}

// Builds a complete command line around the option: two file names, what the sample needs, then
// the option itself. The option stays last so that a bare name has no argument after it that could
// pass for its value.
CommandLine Parse(const Sample& sample, std::vector<std::string> option) {
    std::vector<std::string> arguments = {"a.bmp", "out.obj"};
    arguments.insert(arguments.end(), sample.with.begin(), sample.with.end());
    arguments.insert(arguments.end(), option.begin(), option.end());
    return ParseConvertArguments(arguments);
}

// What the option's own row writes for value.
ConvertSettings ReadAlone(const ConvertOption& option, const char* value) {
    ConvertSettings settings;
    // An empty optional means the value was taken; otherwise it holds the refusal's text.
    EXPECT_EQ(ReadConvertOption(option, value ? value : "", settings), std::nullopt);
    return settings;
}

TEST(ConvertOptions, EveryOptionHasItsSamples) {
    for (const ConvertOption& option : ConvertOptions()) {
        SCOPED_TRACE(option.name);
        const Sample* sample = SampleOf(option.name);
        ASSERT_NE(sample, nullptr) << "a new option needs its samples here";
        // A good value must be given exactly when the table names a value for the option, since
        // the next test picks its checks by sample->good.
        EXPECT_EQ(sample->good != nullptr, option.valueName != nullptr);
    }
    for (const Sample& sample : kSamples)
        EXPECT_NE(ConvertOptionNamed(sample.option), nullptr) << sample.option;
}

TEST(ConvertOptions, EachIsTakenAndRefusedAsItsRowSays) {
    for (const ConvertOption& option : ConvertOptions()) {
        SCOPED_TRACE(option.name);
        const Sample& sample = *SampleOf(option.name);
        const std::string name = option.name;
        // Options that ask for something other than a conversion set no field, so only the
        // resulting action is compared, for the name and for its alias if there is one.
        if (option.action != CommandAction::Convert) {
            EXPECT_EQ(Parse(sample, {name}).action, option.action);
            if (option.alias) {
                EXPECT_EQ(Parse(sample, {option.alias}).action, option.action);
            }
            // With an equals sign such an option is reported as unknown under its bare name,
            // whereas a valueless conversion option given one is told that it takes no value.
            EXPECT_EQ(Parse(sample, {name + "="}).error, "Option inconnue : « " + name + " »");
            continue;
        }
        if (!sample.good) {
            const CommandLine line = Parse(sample, {name});
            ASSERT_EQ(line.action, CommandAction::Convert) << line.error;
            // An option may have no terrain setting of its own; then being accepted is all that is
            // checked.
            if (option.setting) {
                // The setting's field is a variant of member pointers. std::get throws unless it
                // holds the int32_t kind, so a valueless option with a setting must be stored as
                // an integer, 1 when given.
                EXPECT_EQ(line.settings.terrain.*
                              std::get<std::int32_t TerrainSettings::*>(option.setting->field),
                          1);
            }
            EXPECT_EQ(Parse(sample, {name + "=1"}).error,
                      "L'option « " + name + " » ne prend pas de valeur");
            continue;
        }
        // Both spellings must give the same result: --format ply as two arguments and --format=ply
        // as one.
        for (const std::vector<std::string>& given :
             {std::vector<std::string>{name, sample.good}, {name + "=" + sample.good}}) {
            const CommandLine line = Parse(sample, given);
            ASSERT_EQ(line.action, CommandAction::Convert) << line.error;
            // Leaves only this spelling's field comparison; the refusals after the loop are still
            // checked for an option without a setting.
            if (!option.setting) continue;
            // The row's field, and only it among the terrain's, as the row reads it.
            const TerrainSettings expected = ReadAlone(option, sample.good).terrain;
            // Goes through every terrain field, not just the option's own, so that an option that
            // also changes another setting is caught.
            for (const SettingRow& row : SettingRows()) {
                std::visit(
                    [&](auto member) {
                        // The expected value comes from default settings with this one option read
                        // into them. NaN differs from itself, so got != got is true only for NaN,
                        // and two NaN count as equal.
                        const auto got = line.settings.terrain.*member, want = expected.*member;
                        // Both none (NaN) is the same.
                        EXPECT_TRUE(got == want || (got != got && want != want))
                            << row.fieldName << ": " << got << " for " << want;
                    },
                    row.field);
            }
        }
        // The refusal is first taken from the table's reader alone, then the parser must report
        // exactly that text. For --simplify 1.5 it has to quote the value as « 1.5 ».
        ConvertSettings scratch;
        const std::optional<std::string> refusal = ReadConvertOption(option, sample.bad, scratch);
        ASSERT_TRUE(refusal.has_value()) << sample.bad;
        EXPECT_NE(refusal->find(std::string("« ") + sample.bad + " »"), std::string::npos);
        EXPECT_EQ(Parse(sample, {name, sample.bad}).error, *refusal);
        EXPECT_EQ(Parse(sample, {name}).error, "L'option « " + name + " » attend une valeur");
    }
}

// The names the table does not list: each option's near misses, and the
// settings still to come.
TEST(ConvertOptions, NoOtherIsTaken) {
    std::vector<std::string> names = {"--colours", "--full",  "--output", "-H",
                                      "-v",        "---help", "--HELP"};
    for (const ConvertOption& option : ConvertOptions()) {
        const std::string name = option.name;
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        // For --crop this tries --crops, --cro, --CROP and -crop: a longer name, an abbreviation,
        // another case and a single dash must all be refused.
        for (const std::string& miss :
             {name + "s", name.substr(0, name.size() - 1), upper, name.substr(1)})
            names.push_back(miss);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ConvertOptionNamed(name), nullptr);
        // The trailing 1 stands where a value would be, so the error must name the unknown option
        // and not the stray argument.
        const CommandLine line = ParseConvertArguments({"a.bmp", "out.obj", name, "1"});
        EXPECT_EQ(line.action, CommandAction::UsageError);
        EXPECT_EQ(line.error, "Option inconnue : « " + name + " »");
    }
}

// A positive factor too large for the heights is out of range, not "not positive".
TEST(ConvertOptions, ExaggerationTellsOutOfRangeFromNotPositive) {
    struct Case {
        const char* value;
        const char* refusal;  // null: taken
    };
    // 1e300 is a finite double beyond the range of float, and 1e400 is beyond double as well; both
    // are out of range. The sign counts before the size, so -1e400 is not positive rather than out
    // of range, and NaN falls in with the non-positive values.
    for (const Case& c :
         {Case{"1e38", nullptr}, Case{"1e300", "hors limites"}, Case{"1e400", "hors limites"},
          Case{"inf", "hors limites"}, Case{"0", "il faut un nombre positif"},
          Case{"-1e300", "il faut un nombre positif"}, Case{"-1e400", "il faut un nombre positif"},
          Case{"nan", "il faut un nombre positif"}}) {
        SCOPED_TRACE(c.value);
        const CommandLine line =
            ParseConvertArguments({"a.bmp", "out.obj", "--true-scale", "--exaggeration", c.value});
        if (c.refusal == nullptr) {
            EXPECT_EQ(line.action, CommandAction::Convert) << line.error;
            continue;
        }
        EXPECT_EQ(line.action, CommandAction::UsageError);
        EXPECT_NE(line.error.find(c.refusal), std::string::npos) << line.error;
        // The two reasons exclude each other. The first letter of the expected text tells which
        // was asked for, and the other's wording must be absent.
        EXPECT_EQ(line.error.find(c.refusal[0] == 'h' ? "invalide" : "hors limites"),
                  std::string::npos)
            << line.error;
    }
}

}  // namespace
