// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The joint as planned in motor steps: absolute targets, both boards, the fit, inches.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "job_plan.h"
#include "joint_design.h"
#include "numbers.h"
#include "synthesis/move.h"
#include "synthesis/planner.h"

namespace kerf {
namespace {

JobPlan plan_of(const JobInputs& in, double steps_per_mm) {
    auto made = JobPlan::make(in, steps_per_mm);
    if (auto* message = std::get_if<Text>(&made)) {
        ADD_FAILURE() << message->english();
        return std::get<JobPlan>(JobPlan::make(JobInputs{3.2, 0, 1, 10, 10}, 1000));
    }
    return std::get<JobPlan>(std::move(made));
}

// An edge, from the geometry as the woodworker would draw it.
struct Span {
    double left, right;
    bool edge;  // open on the reference edge: only right counts
};

// Board A's slots as entered, each widened by fit/2 about its centre.
std::vector<Span> slots_a(const JobInputs& in) {
    std::vector<Span> out;
    for (int i = 0; i < in.cuts; ++i) {
        const double left = in.start_x + i * (in.cut_width + in.pin_width) - in.fit / 4;
        out.push_back({std::max(left, 0.0), left + in.cut_width + in.fit / 2, left <= 1e-5});
    }
    return out;
}

// Board B's slots: board A's fingers as entered (the wood between and after board A's
// slots, the last one pin wide, and before the first when board A starts with wood), each
// widened by fit/2 about its centre.
std::vector<Span> slots_b(const JobInputs& in) {
    std::vector<Span> out;
    const double pitch = in.cut_width + in.pin_width;
    if (in.start_x - in.fit / 4 > 1e-5) out.push_back({0, in.start_x + in.fit / 4, true});
    for (int i = 0; i < in.cuts; ++i) {
        const double finger = in.start_x + i * pitch + in.cut_width;
        out.push_back({finger - in.fit / 4, finger + in.pin_width + in.fit / 4, false});
    }
    return out;
}

// Checks the first and last kerf of every slot against the geometry and returns the
// largest distance (mm); the passes between advance by at most the saw's whole steps.
double largest_kerf_error(const JobPlan& plan, const std::vector<Span>& slots) {
    const double saw = plan.inputs().saw_width;
    const std::int64_t saw_steps = std::int64_t(std::floor(saw * plan.steps_per_mm() + 1e-6));
    EXPECT_EQ(plan.slot_count(), std::int64_t(slots.size()));
    double worst = 0;
    std::int64_t at = 0;
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        const PlannedStage s = plan.stage(n);
        const Span& slot = slots.at(std::size_t(s.slot_index));
        const bool last = s.pass_index + 1 == s.passes;
        const bool end_of_b = plan.inputs().board == Board::b && s.slot_index + 1 == plan.slot_count();
        if (s.pass_index == 0) {
            worst = std::max(worst, std::fabs(s.at_mm - slot.left));
        } else {
            EXPECT_LE(s.steps, saw_steps) << "stage " << n;
            EXPECT_GE(s.steps, 1) << "stage " << n;
        }
        if (last && !end_of_b) worst = std::max(worst, std::fabs(s.at_mm + saw - slot.right));
        if (last && end_of_b) {
            EXPECT_GE(s.at_mm + saw, plan.board_length() - 1e-9);
        }
        EXPECT_EQ(s.steps, s.at_steps - at) << "stage " << n;
        EXPECT_GE(s.steps, 0) << "stage " << n;
        at = s.at_steps;
    }
    return worst;
}

struct FitCase {
    const char* name;
    JobInputs in;  // board and fit set by the test
    double fit;
    double steps_per_mm;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class BothBoards : public testing::TestWithParam<FitCase> {};

// Board B's slots take board A's fingers and board A's slots take board B's fingers, each
// with the fit's play, centred; every kerf stays within half a step of its place.
TEST_P(BothBoards, MateWithThePlayOfTheFit) {
    const FitCase& c = GetParam();
    JobInputs a_in = c.in;
    a_in.fit = c.fit;
    a_in.board = Board::a;
    const JobInputs b_in = mate_of(a_in);
    const JobPlan a = plan_of(a_in, c.steps_per_mm);
    const JobPlan b = plan_of(b_in, c.steps_per_mm);
    const double step = 1 / c.steps_per_mm;
    const double half_step = step / 2 + 1e-9;

    // Every kerf edge of both boards: at most half a step from the geometry.
    EXPECT_LE(largest_kerf_error(a, slots_a(a_in)), half_step);
    EXPECT_LE(largest_kerf_error(b, slots_b(a_in)), half_step);

    // The mate's finger between two slots of a board, from the kerfs reached: from the
    // right edge of slot k-1 (or the reference edge) to the left edge of slot k (or the end).
    const auto finger = [](const JobPlan& p, std::int64_t k) {
        const double left = k == 0 ? 0.0 : p.reached(k - 1).right;
        const double right = k < p.slot_count() ? p.reached(k).left : p.board_length();
        return std::pair{left, right};
    };
    const double side = c.fit / 2 + step;  // play on each side, within a step

    // Board A's fingers in board B's slots: B's slot k holds the finger left of A's slot k'.
    const bool a_edge = a.slot(0).edge;
    for (std::int64_t k = 0; k < b.slot_count(); ++k) {
        SCOPED_TRACE("board B slot " + std::to_string(k));
        const SlotReached slot = b.reached(k);
        const auto [left, right] = finger(a, k + (a_edge ? 1 : 0));
        if (k + 1 < b.slot_count()) {
            EXPECT_NEAR(slot.right - right, c.fit / 2, step);
        } else {
            // Past the board's end: open, a quarter of the fit beyond it.
            EXPECT_NEAR(slot.right - right, c.fit / 4, step);
        }
        if (!b.slot(k).edge) {
            EXPECT_NEAR(left - slot.left, c.fit / 2, step);
            EXPECT_LE(slot.left, left);
            EXPECT_LE(right, slot.right);
        } else {
            EXPECT_EQ(slot.left, 0);
        }
        EXPECT_LE(std::fabs(slot.right - right), side);
    }
    // Board B's fingers in board A's slots.
    const bool b_edge = b.slot(0).edge;
    for (std::int64_t i = 0; i < a.slot_count(); ++i) {
        SCOPED_TRACE("board A slot " + std::to_string(i));
        const SlotReached slot = a.reached(i);
        const auto [left, right] = finger(b, i + (b_edge ? 1 : 0));
        if (i + 1 < a.slot_count() || b_edge) {
            EXPECT_NEAR(slot.right - right, c.fit / 2, step);
            EXPECT_LE(right, slot.right);
        }
        if (!a.slot(i).edge) {
            EXPECT_NEAR(left - slot.left, c.fit / 2, step);
            EXPECT_LE(slot.left, left);
        } else {
            EXPECT_EQ(slot.left, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BothBoards,
    testing::Values(
        FitCase{"NoFitFine", {3.2, 0, 50, 10, 10}, 0, 1000},
        FitCase{"NoFitCoarse", {3.2, 0, 50, 10, 10}, 0, 25},
        FitCase{"FitFine", {3.2, 0, 50, 10, 10}, 0.2, 1000},
        FitCase{"FitCoarse", {3.2, 0, 50, 10, 10}, 0.2, 25},
        // Board A starts with a finger: board B gets a slot on the edge.
        FitCase{"StartWithFingerCoarse", {3.2, 5, 50, 8, 12}, 0.2, 25},
        FitCase{"StartWithFingerFine", {3.2, 5, 50, 8, 12}, 0, 1000},
        // Saw, slots and pitch of no whole number of steps.
        FitCase{"OddSizesCoarse", {3.175, 7.3, 50, 6.35, 9.1}, 0.13, 25},
        FitCase{"OddSizesFullStep200Over8", {3.2, 0, 50, 10, 10}, 0.2, 25.0},
        // A start within a quarter of the fit of the edge: board A's first slot is open.
        FitCase{"StartInsideTheFit", {3.2, 0.04, 20, 10, 10}, 0.2, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// The job of the figures: 25 steps per mm, saw 3.2, slots 10 wide. Each fill move
// of 56.67 steps used to become 57; now the moves alternate so that the kerfs stay put.
TEST(AbsoluteTargets, CoarseStepsDoNotAddUp) {
    const JobPlan plan = plan_of(JobInputs{3.2, 0, 50, 10, 10}, 25);
    std::vector<std::int64_t> first_slot;
    for (std::int64_t n = 1; n <= 5; ++n) first_slot.push_back(plan.stage(n).steps);
    // Start (no move: the first slot is on the edge), three fills, the move to slot 2.
    EXPECT_EQ(first_slot, (std::vector<std::int64_t>{0, 57, 56, 57, 330}));
    // The 50th slot's last pass: 49 pitches of 20 mm plus 6.8, exactly.
    const PlannedStage last = plan.stage(plan.stage_count() - 1);
    EXPECT_EQ(last.slot_index, 49);
    EXPECT_EQ(last.at_steps, (49 * 20 * 25) + 170);
}

// A move of exactly N steps is asked for as a distance the move turns back into N.
TEST(AbsoluteTargets, AStepCountSurvivesTheDistance) {
    const MotionSettings machines[] = {
        {50, 10000, 0.1, 5000, 5}, {50, 10000, 0.1, 200, 8},      {50, 10000, 0.1, 400, 1.5875},
        {50, 10000, 0.1, 200, 3.175}, {50, 10000, 0.1, 3200, 25.4}, {50, 10000, 0.1, 7, 0.3},
    };
    for (const MotionSettings& m : machines) {
        for (std::int64_t steps : {std::int64_t(1), std::int64_t(2), std::int64_t(57),
                                   std::int64_t(56), std::int64_t(12345), std::int64_t(99999999),
                                   std::int64_t(1) << 40}) {
            const double n = wanted_steps(distance_for_steps(steps, m), m);
            EXPECT_EQ(std::llrint(n), steps) << m.steps_rev << "/" << m.mm_rev;
            EXPECT_EQ(target_pulses(n), double(steps)) << m.steps_rev << "/" << m.mm_rev;
        }
    }
}

// A plan typed in inches (with fractions) is, step for step, the plan typed in mm.
TEST(Inches, AJobTypedInInchesIsTheJobTypedInMillimetres) {
    const auto inch = [](const char* text) {
        const auto value = parse_length(text, LengthUnit::inch);
        EXPECT_TRUE(value.has_value()) << text;
        return to_mm(value.value_or(0), LengthUnit::inch);
    };
    const auto mm = [](const char* text) { return *parse_length(text, LengthUnit::mm); };
    struct Typed {
        const char *saw, *start, *pin, *cut, *fit;   // inches
        const char *saw_mm, *start_mm, *pin_mm, *cut_mm, *fit_mm;
    };
    const Typed jobs[] = {
        {"1/8", "0", "1/2", "1/2", "0", "3.175", "0", "12.7", "12.7", "0"},
        {"1/8", "1 3/8", "3/8", "5/8", "1/64", "3.175", "34.925", "9.525", "15.875", "0.396875"},
        {"0.125", "1-1/4", "0.375", "3/4", "0.01", "3.175", "31.75", "9.525", "19.05", "0.254"},
        {"3/32", "1/4", "7/16", "9/16", "1/32", "2.38125", "6.35", "11.1125", "14.2875", "0.79375"},
    };
    // Lead screws: 5 mm, 8 mm, and a 16 threads per inch screw typed as 1/16 in.
    const double machines[] = {1000, 25, 200 / inch("1/16"), 400 / mm("1.5875")};
    for (const Typed& t : jobs) {
        for (const Board board : {Board::a, Board::b}) {
            for (const double steps_per_mm : machines) {
                const JobInputs in_inch{inch(t.saw), inch(t.start), 12, inch(t.pin), inch(t.cut), board,
                                        inch(t.fit)};
                const JobInputs in_mm{mm(t.saw_mm), mm(t.start_mm), 12, mm(t.pin_mm), mm(t.cut_mm), board,
                                      mm(t.fit_mm)};
                const JobPlan a = plan_of(in_inch, steps_per_mm);
                const JobPlan b = plan_of(in_mm, steps_per_mm);
                ASSERT_EQ(a.stage_count(), b.stage_count());
                for (std::int64_t n = 1; n <= a.stage_count(); ++n)
                    ASSERT_EQ(a.stage(n).at_steps, b.stage(n).at_steps)
                        << t.saw << " stage " << n << " at " << steps_per_mm << " steps/mm";
            }
        }
    }
    // The lead screws themselves: 1/16 in and 1.5875 mm give the same steps per mm.
    EXPECT_EQ(200 / inch("1/16"), 200 / mm("1.5875"));
}

// Board B of a joint that starts with a finger: its first slot lies on the edge and has
// passes of its own; the stages walk through the slots of unequal passes in order.
TEST(BoardB, StagesThroughAnEdgeSlotAndRegularSlots) {
    const JobPlan plan = plan_of(JobInputs{3.2, 5, 2, 10, 10, Board::b, 0}, 1000);
    ASSERT_EQ(plan.slot_count(), 3);
    EXPECT_TRUE(plan.slot(0).edge);
    EXPECT_EQ(plan.slot(0).passes(), 2);
    EXPECT_EQ(plan.slot(1).passes(), 4);
    std::vector<std::string> got;
    for (std::int64_t n = 1; n <= plan.stage_count(); ++n) {
        const PlannedStage s = plan.stage(n);
        const char* kind = s.kind == PlannedStage::Kind::start ? "S"
                           : s.kind == PlannedStage::Kind::fill ? "F"
                           : s.kind == PlannedStage::Kind::pin  ? "P"
                                                                 : "E";
        got.push_back(std::string(kind) + std::to_string(s.at_steps));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"S0", "F1800", "P15000", "F17267", "F19533", "F21800",
                                             "P35000", "F37267", "F39533", "F41800", "E0"}));
    EXPECT_EQ(stage_in_words(plan.stage(5)).english(), "Pass 3 of 4, slot 2 of 3");
    EXPECT_EQ(stage_in_words(plan.stage(1)).english(), "Pass 1 of 2, slot 1 of 3");
    EXPECT_EQ(plan.first_stage(2), 7);
    // The log's counters of a move to the next slot name the passes of the one before.
    EXPECT_EQ(plan.stage(3).counters_line,
              "Fastcounter: 1, cutcounter 1, processcounter: 3, stagecounter: 3, wcounter: 1");
}

// Board A without a fit is today's job, with the moves now rounded from absolute targets.
TEST(BoardA, WithoutAFitIsTheJobAsEntered) {
    const JobPlan plan = plan_of(JobInputs{3.2, 5, 2, 10, 10}, 1000);
    std::vector<std::int64_t> steps;
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) steps.push_back(plan.stage(n).steps);
    EXPECT_EQ(steps, (std::vector<std::int64_t>{5000, 2267, 2266, 2267, 13200, 2267, 2266, 2267}));
    EXPECT_EQ(plan.stage_count(), 9);
    EXPECT_EQ(plan.stage(2).moving_title.english(), "Moving 2.27 mm");
    EXPECT_EQ(stage_in_words(plan.stage(2)).english(), "Pass 2 of 4, slot 1 of 2");
    EXPECT_EQ(plan.stage(5).moving_title.english(), "Moving 13.20 mm");
    EXPECT_EQ(stage_in_words(plan.stage(5)).english(), "Pass 1 of 4, slot 2 of 2");
    EXPECT_EQ(plan.stage(9).kind, PlannedStage::Kind::end);
}

// What only the machine's steps tell: the passes a slot takes, the carriage's travel.
TEST(Machine, PassesAndTravelAreFactsOfThePlan) {
    const JobPlan typo = plan_of(JobInputs{0.32, 0, 2, 10, 20}, 1000);
    EXPECT_EQ(typo.most_passes(), 63);  // 19.68 mm in advances of at most 320 steps
    EXPECT_EQ(plan_of(JobInputs{3.2, 0, 2, 10, 10}, 1000).most_passes(), 4);

    const JobInputs job{3.2, 0, 2, 10, 10};
    EXPECT_TRUE(std::holds_alternative<JobPlan>(JobPlan::make(job, 1000, 30.0)));
    const auto past = JobPlan::make(job, 1000, 29.99);
    ASSERT_TRUE(std::holds_alternative<Text>(past));
    EXPECT_EQ(std::get<Text>(past).english(),
              "Board A needs 30.00 mm of carriage travel from the start of the job, and the "
              "carriage travels 29.99 mm (Settings tab). Use fewer cuts, or check the carriage "
              "travel.");
    // A saw of exactly one step still moves on; less cannot.
    EXPECT_TRUE(std::holds_alternative<JobPlan>(JobPlan::make(JobInputs{0.001, 0, 1, 10, 0.003}, 1000)));
    EXPECT_TRUE(std::holds_alternative<Text>(JobPlan::make(JobInputs{0.0009, 0, 1, 10, 0.003}, 1000)));
}

struct RefusedCase {
    const char* name;
    JobInputs in;
    const char* message;  // "" when accepted
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WithAClearMessage) {
    const RefusedCase& c = GetParam();
    const auto message = JobPlan::rejection(c.in);
    if (std::string(c.message).empty()) {
        EXPECT_FALSE(message.has_value()) << message->english();
        EXPECT_TRUE(std::holds_alternative<JobPlan>(JobPlan::make(c.in, 25)));
    } else {
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->english(), c.message);
        EXPECT_TRUE(std::holds_alternative<Text>(JobPlan::make(c.in, 25)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusedCase{"BoardBGood", {3.2, 5, 3, 10, 10, Board::b, 0.2}, ""},
        RefusedCase{"NegativeStart", {3.2, -1, 3, 10, 10, Board::a, 0},
                    "The start position must not be less than zero: board A is measured from the "
                    "reference edge at 0"},
        RefusedCase{"NegativeFit", {3.2, 0, 3, 10, 10, Board::a, -0.1},
                    "The fit must not be less than zero"},
        RefusedCase{"FitEatsPins", {3.2, 0, 3, 4, 10, Board::a, 8},
                    "A fit of 8.00 mm leaves no wood for board A's fingers (pin width 4.00 mm): the "
                    "fit must stay below twice the pin width"},
        RefusedCase{"FitEatsBFingers", {3.2, 0, 3, 20, 4, Board::a, 8},
                    "A fit of 8.00 mm leaves no wood for board B's fingers (cut width 4.00 mm): the "
                    "fit must stay below twice the cut width"},
        // Board B must saw board A's pins as slots: board A is refused too, before the
        // operator cuts it and finds that its mate cannot be made.
        RefusedCase{"NarrowPinsOnA", {3.2, 0, 3, 2, 10, Board::a, 0},
                    "Board B's slots (pin width + fit/2) would be 2.00 mm wide, narrower than the "
                    "saw (3.20 mm): make the pin width at least 3.20 mm"},
        RefusedCase{"NarrowPinsOnB", {3.2, 0, 3, 2, 10, Board::b, 0.4},
                    "Board B's slots (pin width + fit/2) would be 2.20 mm wide, narrower than the "
                    "saw (3.20 mm): make the pin width at least 3.00 mm"},
        RefusedCase{"NarrowEdgeSlotOnBRefusesA", {3.2, 1, 3, 10, 10, Board::a, 0.4},
                    "Board B's edge slot (start position + fit/4) would be 1.10 mm wide, narrower "
                    "than the saw (3.20 mm): make the start position 0 or at least 3.10 mm"},
        // The fit widens board A's slots: a cut narrower than the saw may take it.
        RefusedCase{"FitMakesRoomForTheSaw", {3.2, 5, 3, 10, 3.0, Board::a, 0.5}, ""},
        RefusedCase{"FitTooSmallForTheSaw", {3.2, 5, 3, 10, 3.0, Board::a, 0.3},
                    "Board A's slots (cut width + fit/2) would be 3.15 mm wide, narrower than the "
                    "saw (3.20 mm)"},
        // In inches, every length of the message in inches.
        RefusedCase{"InInches", {3.175, 0, 3, 0.4, 12.7, Board::a, 0, LengthUnit::inch},
                    "Board B's slots (pin width + fit/2) would be 0.01575 in wide, narrower than "
                    "the saw (0.125 in): make the pin width at least 0.125 in"},
        RefusedCase{"NarrowEdgeSlotOnB", {3.2, 1, 3, 10, 10, Board::b, 0.4},
                    "Board B's edge slot (start position + fit/4) would be 1.10 mm wide, narrower "
                    "than the saw (3.20 mm): make the start position 0 or at least 3.10 mm"},
        // A start within a quarter of the fit: no wood on board A's edge, no slot on B's.
        RefusedCase{"StartInsideTheFitOnB", {3.2, 0.05, 3, 10, 10, Board::b, 0.2}, ""},
        // Today's messages come first.
        RefusedCase{"SawBiggerStillFirst", {3.3, -1, 1, 10, 3.2, Board::b, -1},
                    "Saw width 3.30 mm is bigger than cut width 3.20 mm: board A's slots cannot "
                    "be cut"}),
    [](const auto& info) { return std::string(info.param.name); });

// A joint designed from the board: refused in the operator's words before anything is cut.
TEST(JointDesign, RefusedBeforeAnyCut) {
    struct Case {
        const char* name;
        double board_width, finger_width;
        EdgeStyle edges;
        double saw, fit;
        LengthUnit unit;
        const char* message;  // "" when it can be cut
    };
    const Case cases[] = {
        {"Centred", 150, 12, EdgeStyle::centred, 3.2, 0.1, LengthUnit::mm, ""},
        {"SawWiderThanASlot", 150, 12, EdgeStyle::centred, 13, 0.1, LengthUnit::mm,
         "Slot 1 of board A would be 12.05 mm wide with the fit, narrower than the saw (13.00 mm)"},
        {"InInches", 152.4, 25.4, EdgeStyle::centred, 30, 0, LengthUnit::inch,
         "Slot 1 of board A would be 1.000 in wide with the fit, narrower than the saw (1.1811 in)"},
        {"DoesNotDivide", 150, 7, EdgeStyle::finger, 3.2, 0, LengthUnit::mm,
         "A board of 150.00 mm does not divide into fingers of 7.00 mm with a finger at both "
         "edges: take 7.1429 mm (11 fingers) or 6.5217 mm (12 fingers), or centre the pattern"},
        // Where the five fields are the joint, the fields' own message.
        {"FieldsNarrowerThanTheSaw", 150, 10, EdgeStyle::finger, 12, 0, LengthUnit::mm,
         "Saw width 12.00 mm is bigger than cut width 10.00 mm: board A's slots cannot be cut"},
        {"FitLeavesNoWood", 150, 12, EdgeStyle::centred, 3.2, 24, LengthUnit::mm,
         "A fit of 24.00 mm leaves no wood for finger 1 of board B (0.00 mm wide)"},
    };
    for (const Case& c : cases) {
        JointDesign d;
        d.layout.board_width = c.board_width;
        d.layout.finger_width = c.finger_width;
        d.layout.edges = c.edges;
        d.fit = c.fit;
        d.unit = c.unit;
        const auto refusal = design_refusal(d, c.saw);
        EXPECT_EQ(refusal ? refusal->english() : std::string(), c.message) << c.name;
    }
}

}  // namespace
}  // namespace kerf
