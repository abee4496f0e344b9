// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --plan prints the program's plan of a joint: the moves in steps and the slots reached.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tool.h"

namespace kerf::tool {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome plan(std::vector<std::string> args) {
    args.insert(args.begin(), "--plan");
    std::ostringstream out, err;
    const int status = run_tool(args, standard_commands(), out, err);
    return {status, out.str(), err.str()};
}

// The issue's coarse machine (200 steps per revolution, 8 mm lead: 25 steps per mm): the
// fill moves alternate 57, 56, 57 and every slot is exactly 10 mm, 20 mm apart.
TEST(PlanCommand, PrintsTheMovesAndTheSlotsReached) {
    const Outcome o = plan({"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "10", "--cut",
                            "10", "--steps-rev", "200", "--mm-rev", "8"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out,
              "stage=1 kind=start steps=0 at_steps=0 at=0.0000\n"
              "stage=2 kind=fill steps=57 at_steps=57 at=2.2800\n"
              "stage=3 kind=fill steps=56 at_steps=113 at=4.5200\n"
              "stage=4 kind=fill steps=57 at_steps=170 at=6.8000\n"
              "stage=5 kind=pin steps=330 at_steps=500 at=20.0000\n"
              "stage=6 kind=fill steps=57 at_steps=557 at=22.2800\n"
              "stage=7 kind=fill steps=56 at_steps=613 at=24.5200\n"
              "stage=8 kind=fill steps=57 at_steps=670 at=26.8000\n"
              "slot=1 from=0.0000 to=10.0000\n"
              "slot=2 from=20.0000 to=30.0000\n");
    EXPECT_EQ(o.err, "");
}

// The same joint typed in inches with fractions and in millimetres: the same steps.
TEST(PlanCommand, InchesWithFractionsGiveTheStepsOfMillimetres) {
    const auto steps_of = [](const std::string& text) {
        static const std::regex field(R"(steps=(\d+) at_steps=(\d+))");
        std::string all;
        for (std::sregex_iterator it(text.begin(), text.end(), field), end; it != end; ++it)
            all += (*it)[0].str() + "\n";
        return all;
    };
    const Outcome inches = plan({"--units", "in", "--saw", "1/8", "--start", "1-3/8", "--cuts", "5",
                                 "--pin", "3/8", "--cut", "0.625", "--fit", "1/64", "--board", "b",
                                 "--steps-rev", "400", "--mm-rev", "1/16"});
    const Outcome mm = plan({"--saw", "3.175", "--start", "34.925", "--cuts", "5", "--pin", "9.525",
                             "--cut", "15.875", "--fit", "0.396875", "--board", "b", "--steps-rev",
                             "400", "--mm-rev", "1.5875"});
    ASSERT_EQ(inches.status, kExitOk) << inches.err;
    ASSERT_EQ(mm.status, kExitOk) << mm.err;
    EXPECT_FALSE(steps_of(mm.out).empty());
    EXPECT_EQ(steps_of(inches.out), steps_of(mm.out));
    // Positions in the unit asked for: the edge slot of board B ends at 1 3/8 + 1/256 in.
    EXPECT_NE(inches.out.find("slot=1 from=0.0000 to=1.3789\n"), std::string::npos) << inches.out;
}

TEST(PlanCommand, RefusesWhatTheWindowRefuses) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<std::string> job = {"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin",
                                          "10", "--cut", "10"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = job;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const Case cases[] = {
        {{"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "10"}, "--cut"},
        {with({"--units", "ft"}), "--units: 'ft' is neither mm nor in"},
        {with({"--board", "c"}), "--board: 'c' is neither a nor b"},
        {with({"--fit", "1/8"}), "--fit: '1/8' is not a valid length in mm"},
        {with({"--units", "in", "--fit", "1/0"}), "--fit: '1/0' is not a valid length in in"},
        {with({"--fit", "-0.1"}), "The fit must not be less than zero"},
        {with({"--mm-rev", "0"}), "--mm-rev: the advance per revolution must be above zero"},
        {with({"--steps-rev", "0"}), "--steps-rev: the steps per revolution must be 1 or more"},
        {{"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "1", "--cut", "10", "--board", "b"},
         "Board B's slots (pin width + fit/2) would be 1.00 mm wide, narrower than the saw"},
    };
    for (const Case& c : cases) {
        const Outcome o = plan(c.args);
        EXPECT_EQ(o.status, kExitBadArguments) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.message;
    }
}

}  // namespace
}  // namespace kerf::tool
