// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The plan of a joint job: fill moves per cut, refused values, the stage walk, the titles.

#include "job_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kerf {
namespace {

// One row of the rejection table: the values given to JobPlan::rejection and the English text
// expected back, where an empty text means the inputs are accepted.
struct RejectCase {
    const char* name;
    double saw, cut, pin;
    int cuts;
    const char* message;  // "" when accepted
};

class RejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, Message) {
    const RejectCase& c = GetParam();
    // The row's fields go into JobInputs in another order than the struct lists them (saw, a fixed
    // 0, cuts, pin, cut), so a change to either list needs the other kept in step.
    const auto message = JobPlan::rejection(JobInputs{c.saw, 0, c.cuts, c.pin, c.cut});
    if (std::string(c.message).empty()) {
        // Google Test streams this text only when the expectation fails, which is when a message
        // exists, so the dereference has a value.
        EXPECT_FALSE(message.has_value()) << message->english();
    } else {
        // Ends the test if no message came back, before the next line dereferences it.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->english(), c.message);
    }
}

// Rows are named by their name field. A saw 9e-6 mm wider than the cut still passes, and 1000 cuts
// pass while 1001 and the largest int get the same refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectTest,
    testing::Values(
        RejectCase{"Good", 3.2, 10, 10, 2, ""},
        RejectCase{"SawWithinToleranceOfCut", 3.2 + 9e-6, 3.2, 10, 1, ""},
        RejectCase{"SawBigger", 3.3, 3.2, 10, 1,
                   "Saw width 3.30 mm is bigger than cut width 3.20 mm: board A's slots cannot be "
                   "cut"},
        // The size test comes first, even when a value is also zero or negative.
        RejectCase{"SawBiggerThanZeroCut", 3.2, 0, 10, 1,
                   "Saw width 3.20 mm is bigger than cut width 0.00 mm: board A's slots cannot be "
                   "cut"},
        RejectCase{"NoCuts", 3.2, 10, 10, 0, "Please do not enter numbers less than or equal zero"},
        RejectCase{"NegativeCuts", 3.2, 10, 10, -3,
                   "Please do not enter numbers less than or equal zero"},
        RejectCase{"ZeroSaw", 0, 10, 10, 1, "Please do not enter numbers less than or equal zero"},
        RejectCase{"ZeroPin", 3.2, 10, 0, 1, "Please do not enter numbers less than or equal zero"},
        RejectCase{"NegativeBoth", -1, -1, 10, 1,
                   "Please do not enter numbers less than or equal zero"},
        RejectCase{"MostCuts", 3.2, 10, 10, 1000, ""},
        RejectCase{"MoreCutsThanABoardHolds", 3.2, 10, 10, 1001,
                   "Number of cuts 1001: a board holds at most 1000 slots here. Enter at most "
                   "1000 cuts, or cut the joint in parts."},
        RejectCase{"LargestWholeNumberOfCuts", 3.2, 10, 10, 2147483647,
                   "Number of cuts 2147483647: a board holds at most 1000 slots here. Enter at "
                   "most 1000 cuts, or cut the joint in parts."}),
    [](const auto& info) { return std::string(info.param.name); });

// The moves of a job, stage 2 on, as "F<cut>.<fill>", "P<cut>" and "E".
std::vector<std::string> stages_of(int w, int cuts) {
    std::vector<std::string> out;
    // Counting begins at 2 because stages 0 and 1 are never walk stages, and is done in 64 bits.
    for (std::int64_t stage = 2;; ++stage) {
        const Stage s = walk_stages(stage, w, cuts);
        EXPECT_EQ(s.processcounter, stage) << "stage " << stage;
        switch (s.kind) {
            case StageKind::fill:
                out.push_back("F" + std::to_string(s.cut_counter) + "." +
                              std::to_string(s.fast_counter));
                break;
            case StageKind::pin:
                out.push_back("P" + std::to_string(s.cut_counter));
                break;
            case StageKind::end:
                out.push_back("E");
                return out;
            case StageKind::none:
                out.push_back("none");
                return out;
        }
        // A walk that reaches neither end nor none is cut off at 101 entries, so it fails the
        // comparison rather than looping without end.
        if (out.size() > 100) return out;
    }
}

struct WalkCase {
    const char* name;
    int w, cuts;
    std::vector<std::string> stages;
};

class WalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, StagesInOrder) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(stages_of(c.w, c.cuts), c.stages);
    // A job takes n(w+1)+1 clicks; no stage lies beyond its end.
    EXPECT_EQ(c.stages.size() + 1, std::size_t(c.cuts * (c.w + 1) + 1));
    const Stage beyond = walk_stages(c.cuts * (c.w + 1) + 2, c.w, c.cuts);
    EXPECT_EQ(beyond.kind, StageKind::none);
}

// The fill counter restarts at 0 for each cut. From the second cut on, a pin P<k> comes before cut
// k's fills. E follows the last fill, with no pin before the first cut or after the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTest,
    testing::Values(WalkCase{"TwoCutsTwoFills", 2, 2, {"F0.0", "F0.1", "P1", "F1.0", "F1.1", "E"}},
                    WalkCase{"OneCutThreeFills", 3, 1, {"F0.0", "F0.1", "F0.2", "E"}},
                    WalkCase{"NoFills", 0, 3, {"P1", "P2", "E"}},
                    WalkCase{"OneCutNoFill", 0, 1, {"E"}},
                    WalkCase{"ThreeCutsOneFill", 1, 3, {"F0.0", "P1", "F1.0", "P2", "F2.0", "E"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageWalk, TheStartStageIsNotAWalkStage) {
    EXPECT_EQ(walk_stages(1, 3, 2).kind, StageKind::none);
    EXPECT_EQ(walk_stages(0, 3, 2).kind, StageKind::none);
}

// Stage 5 is the fourth walk stage (F0.0, F0.1 and F0.2 take stages 2 to 4), so the answer is fill
// 3 of cut 0.
TEST(StageWalk, ManyCutsAndFillsAreWalkedOnlyUpToTheStage) {
    // A huge plan: the walk stops at the stage asked for.
    const Stage s = walk_stages(5, 2147483646, 2147483647);
    EXPECT_EQ(s.kind, StageKind::fill);
    EXPECT_EQ(s.cut_counter, 0);
    EXPECT_EQ(s.fast_counter, 3);
}

TEST(Titles, FormatAsTheChartShowsThem) {
    // 6.8 / 3 is 2.2666…, shown rounded as 2.27; whole values still get two decimals.
    EXPECT_EQ(moving_title(6.8 / 3).english(), "Moving 2.27 mm");
    EXPECT_EQ(moving_title(13.2).english(), "Moving 13.20 mm");
    EXPECT_EQ(moving_title(10).english(), "Moving 10.00 mm");
    EXPECT_EQ(in_position_title().english(), "In position");
}

}  // namespace
}  // namespace kerf
