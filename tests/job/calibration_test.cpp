// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Calibration from a test cut: the lead screw from a measured move, the saw width and the
// fit from a test slot pair, and the history that undoes them.

#include "calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ini_store.h"
#include "support/scratch_dir.h"

namespace kerf {
namespace {

// ---- The lead screw ---------------------------------------------------------------------

struct Screw {
    const char* why;
    double steps_rev, mm_rev;  // as set
    double real_steps_rev;     // what the screw really needs per revolution at mm_rev
    double commanded_mm;
    double caliper;            // the measurement's resolution (0: exact)
};

void PrintTo(const Screw& s, std::ostream* os) { *os << s.why; }

class LeadScrew : public ::testing::TestWithParam<Screw> {};

// The machine moves steps × mm_rev / real_steps_rev; the operator reads that off a rule.
// After one correction a move of the commanded distance lands within half a step of it
// (plus what the rule could not show), and the correction starts from the current advance.
TEST_P(LeadScrew, OneCorrectionMovesExactly) {
    const Screw& s = GetParam();
    const auto actual = [&](std::int64_t steps) { return double(steps) * s.mm_rev / s.real_steps_rev; };
    const std::int64_t steps = std::llround(s.commanded_mm * s.steps_rev / s.mm_rev);
    double measured = actual(steps);
    if (s.caliper > 0) measured = std::round(measured / s.caliper) * s.caliper;

    const auto made = correct_lead_screw(s.steps_rev, s.mm_rev, steps, measured, LengthUnit::mm);
    ASSERT_TRUE(std::holds_alternative<LeadScrewCorrection>(made)) << std::get<Text>(made).english();
    const LeadScrewCorrection& c = std::get<LeadScrewCorrection>(made);
    EXPECT_EQ(c.advance.key, "mm_rev");
    EXPECT_EQ(c.advance.old_value, s.mm_rev);
    EXPECT_NEAR(c.equivalent_steps_rev, s.real_steps_rev, s.real_steps_rev * (s.caliper + 1e-9) / s.commanded_mm);

    const double step_mm = s.mm_rev / s.real_steps_rev;
    const std::int64_t steps_after = std::llround(s.commanded_mm * s.steps_rev / c.advance.new_value);
    EXPECT_NEAR(actual(steps_after), s.commanded_mm, step_mm / 2 + s.caliper) << s.why;
}

INSTANTIATE_TEST_SUITE_P(
    Screws, LeadScrew,
    ::testing::Values(Screw{"800 set, 794.5 needed", 800, 5, 794.5, 100, 0},
                      Screw{"the same, read to 0.01 mm", 800, 5, 794.5, 100, 0.01},
                      Screw{"a screw that moves short", 800, 5, 806, 100, 0},
                      Screw{"from an advance already corrected", 800, 5.0346, 794.5, 100, 0},
                      Screw{"a fine driver, a long move", 5000, 2, 5012.5, 250, 0.02},
                      Screw{"inch screw, 8 turns per inch", 1600, 3.175, 1589, 50.8, 0}));

TEST(LeadScrew, RefusesWhatNoScrewExplains) {
    struct Case {
        const char* why;
        double steps_rev, mm_rev;
        std::int64_t steps;
        double measured;
        const char* said;
    };
    const Case cases[] = {
        {"no move made", 800, 5, 0, 100, "No move"},
        {"nothing measured", 800, 5, 16000, 0, "above zero"},
        {"not a number", 800, 5, 16000, std::nan(""), "above zero"},
        {"a quarter off: a typo or lost steps", 800, 5, 16000, 75, "stall"},
        {"ten times: a decimal point", 800, 5, 16000, 1000.7, "stall"},
        {"no advance set", 800, 0, 16000, 100, "Spindle advancement"},
    };
    for (const Case& c : cases) {
        const auto made = correct_lead_screw(c.steps_rev, c.mm_rev, c.steps, c.measured,
                                             LengthUnit::mm);
        ASSERT_TRUE(std::holds_alternative<Text>(made)) << c.why;
        EXPECT_NE(std::get<Text>(made).english().find(c.said), std::string::npos)
            << c.why << ": " << std::get<Text>(made).english();
    }
}

// ---- The saw width and the fit ----------------------------------------------------------

// A joint, and the wood a saw of real width `kerf` makes of it: each slot runs from its first
// pass's left edge to its last pass's left edge plus the real kerf.
struct Wood {
    JobPlan a, b;
    double kerf;
    double a_slot(std::int64_t i) const {
        return (a.reached(i).right - a.inputs().saw_width + kerf) - a.reached(i).left;
    }
    // Board B's finger between its slots j and j + 1.
    double b_finger(std::int64_t j) const {
        return b.reached(j + 1).left - (b.reached(j).right - b.inputs().saw_width + kerf);
    }
};

Wood cut(const JobInputs& in, double steps_per_mm, double kerf) {
    JobInputs a = in;
    a.board = Board::a;
    return {std::get<JobPlan>(JobPlan::make(a, steps_per_mm)),
            std::get<JobPlan>(JobPlan::make(mate_of(a), steps_per_mm)), kerf};
}

struct Joint {
    const char* why;
    JobInputs inputs;
    double steps_per_mm;
    double real_kerf;
};

void PrintTo(const Joint& j, std::ostream* os) { *os << j.why; }

class TestSlotPair : public ::testing::TestWithParam<Joint> {};

// Measured slot and finger give the real kerf; a joint planned with it has slots as wide as
// planned within a step, and the play is the fit.
TEST_P(TestSlotPair, MeasuredWidthsCorrectTheSawWidth) {
    const Joint& j = GetParam();
    const auto planned = test_cut_plan(j.inputs, j.steps_per_mm);
    ASSERT_TRUE(std::holds_alternative<TestCutPlan>(planned)) << std::get<Text>(planned).english();
    const TestCutPlan& p = std::get<TestCutPlan>(planned);
    const Wood wood = cut(j.inputs, j.steps_per_mm, j.real_kerf);
    const bool edge_b = wood.b.slot_count() > wood.a.slot_count();
    const double slot = wood.a_slot(p.slot_index);
    const double finger = wood.b_finger(p.slot_index + (edge_b ? 1 : 0) - 1);
    // With the saw as entered, the plan's widths are what the wood shows.
    const Wood as_entered = cut(j.inputs, j.steps_per_mm, j.inputs.saw_width);
    EXPECT_NEAR(p.slot_mm, as_entered.a_slot(p.slot_index), 1e-9);

    for (const TestCutMeasure& m : {TestCutMeasure{slot, finger, {}}, TestCutMeasure{slot, {}, {}},
                                    TestCutMeasure{{}, finger, {}}}) {
        const auto made = correct_joint(j.inputs, p, m);
        ASSERT_TRUE(std::holds_alternative<JointCorrection>(made)) << std::get<Text>(made).english();
        const JointCorrection& c = std::get<JointCorrection>(made);
        EXPECT_NEAR(c.saw_width.new_value, j.real_kerf, 1e-9) << j.why;
        EXPECT_EQ(c.saw_width.old_value, j.inputs.saw_width);
        EXPECT_EQ(c.fit.new_value, j.inputs.fit) << "the fit is kept unless the operator judges it";

        JobInputs corrected = j.inputs;
        corrected.saw_width = c.saw_width.new_value;
        const Wood again = cut(corrected, j.steps_per_mm, j.real_kerf);
        const double step = 1 / j.steps_per_mm;
        EXPECT_NEAR(again.a_slot(p.slot_index), j.inputs.cut_width + j.inputs.fit / 2, step) << j.why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Joints, TestSlotPair,
    ::testing::Values(
        Joint{"a thin-kerf blade cutting wide", {3.2, 5, 3, 10, 10, Board::a, 0.4}, 25, 3.35},
        Joint{"a blade cutting narrow", {3.2, 5, 3, 10, 10, Board::a, 0.4}, 25, 3.05},
        Joint{"first slot on the edge", {3.0, 0, 3, 12, 8, Board::a, 0}, 160, 3.12},
        // Edges half a step off the grid: the fingers differ by a step, the one measured
        // must be the one in the test slot.
        Joint{"first slot on the edge, edges between steps", {3.0, 0, 4, 10.03, 7.93, Board::a, 0.4},
              25, 3.12},
        Joint{"entered for board B, in inches",
              {3.175, 6.35, 4, 12.7, 12.7, Board::b, 0.254, LengthUnit::inch}, 157.48, 3.3}));

TEST(TestSlotPair, TheFitFollowsTheOperatorsJudgement) {
    const JobInputs in{3.2, 5, 3, 10, 10, Board::a, 0.4};
    const TestCutPlan p = std::get<TestCutPlan>(test_cut_plan(in, 25));
    struct Case {
        const char* why;
        TestCutMeasure measure;
        double saw, fit;  // expected; fit < 0: refused
    };
    const double play = p.slot_mm - p.finger_mm;  // the fit as the steps give it
    const Case cases[] = {
        {"too tight by 0.1: more play", {{}, {}, 0.1}, 3.2, play + 0.1},
        {"too loose by 0.1: less play", {{}, {}, -0.1}, 3.2, play - 0.1},
        // The slot 0.1 narrow made the joint 0.2 tight: the real kerf alone gives it back.
        {"tight because the saw cuts narrow", {p.slot_mm - 0.1, p.finger_mm + 0.1, 0.2}, 3.1,
         play},
        {"too loose by more than the play", {{}, {}, -1}, 0, -1},
        {"nothing entered", {}, 0, -1},
        {"slot and finger disagree", {p.slot_mm + 0.5, p.finger_mm + 0.5, {}}, 0, -1},
        {"a width that is no width", {0.0, {}, {}}, 0, -1},
        {"a slot twice as wide as planned", {2 * p.slot_mm, {}, {}}, 0, -1},
    };
    for (const Case& c : cases) {
        const auto made = correct_joint(in, p, c.measure);
        if (c.fit < 0) {
            EXPECT_TRUE(std::holds_alternative<Text>(made)) << c.why;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<JointCorrection>(made)) << c.why << ": "
                                                                  << std::get<Text>(made).english();
        const JointCorrection& got = std::get<JointCorrection>(made);
        EXPECT_NEAR(got.saw_width.new_value, c.saw, 1e-9) << c.why;
        EXPECT_NEAR(got.fit.new_value, c.fit, 1e-9) << c.why;
        EXPECT_EQ(got.fit.old_value, in.fit) << c.why;
    }
}

TEST(TestSlotPair, AJointOfOneEdgeSlotHasNone) {
    const auto none = test_cut_plan({3.2, 0, 1, 10, 10, Board::a, 0}, 25);
    ASSERT_TRUE(std::holds_alternative<Text>(none));
    EXPECT_NE(std::get<Text>(none).english().find("edge"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<Text>(test_cut_plan({20, 5, 3, 10, 10}, 25)));
}

// ---- The history ------------------------------------------------------------------------

CalibrationEntry entry(double old_value, double new_value) {
    return {{{kLeadScrewKey, old_value, new_value}}};
}

TEST(CalibrationHistory, KeptInTheFileUndoneNewestFirst) {
    test::ScratchDir dir;
    const std::string path = dir.file("Kerfplanner.ini");
    {
        IniStore store(path);
        EXPECT_TRUE(CalibrationHistory::read(store).entries().empty());
        CalibrationHistory history = CalibrationHistory::read(store);
        ASSERT_TRUE(history.add(entry(5, 5.0346192)));
        ASSERT_TRUE(history.add({{{kSawWidthKey, 3.2, 3.35}, {kFitKey, 0.4, 0.3}}}));
        history.store(store);
        store.save();
    }
    CalibrationHistory history = CalibrationHistory::read(IniStore(path));
    ASSERT_TRUE(history.damaged().empty());
    ASSERT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(history.entries()[0], entry(5, 5.0346192));

    const auto undone = history.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->changes.size(), 2u);
    EXPECT_EQ(undone->changes[1], (SettingChange{kFitKey, 0.4, 0.3}));
    {
        IniStore store(path);
        history.store(store);
        store.save();
    }
    const CalibrationHistory after = CalibrationHistory::read(IniStore(path));
    ASSERT_EQ(after.entries().size(), 1u);
    EXPECT_EQ(IniStore(path).text("calibration/2"), std::nullopt);
}

TEST(CalibrationHistory, KeepsOnlyTheLatest) {
    CalibrationHistory history;
    for (int i = 0; i < int(kCalibrationsKept) + 3; ++i) history.add(entry(i, i + 1));
    ASSERT_EQ(history.entries().size(), kCalibrationsKept);
    EXPECT_EQ(history.entries().front(), entry(3, 4));
    IniStore store("");
    history.store(store);
    EXPECT_EQ(CalibrationHistory::read(store).entries(), history.entries());
}

// A damaged history is named and left as the file has it: nothing is added or undone.
TEST(CalibrationHistory, DamagedEntriesAreNamedAndKept) {
    const std::map<std::string, std::string> damages[] = {
        {{"calibration/count", "many"}},
        {{"calibration/count", "11"}},
        {{"calibration/count", "2"}, {"calibration/1", "mm_rev:5:5.03"}},  // 2 missing
        {{"calibration/count", "1"}, {"calibration/1", "mm_rev:5"}},
        {{"calibration/count", "1"}, {"calibration/1", "speed:5:6"}},
        {{"calibration/count", "1"}, {"calibration/1", ""}},
    };
    for (const auto& damage : damages) {
        IniStore store("");
        for (const auto& [key, value] : damage) store.set_text(key, value);
        CalibrationHistory history = CalibrationHistory::read(store);
        ASSERT_FALSE(history.damaged().empty()) << damage.begin()->second;
        EXPECT_NE(history.problem().english().find(history.damaged().front()), std::string::npos);
        EXPECT_FALSE(history.add(entry(1, 2)));
        EXPECT_FALSE(history.undo());
        history.store(store);
        for (const auto& [key, value] : damage) EXPECT_EQ(store.text(key), value);
    }
}

TEST(CalibrationHistory, ChangedSinceNamesSettingsTheOperatorChanged) {
    const CalibrationEntry applied{{{kSawWidthKey, 3.2, 3.35}, {kFitKey, 0.4, 0.3}}};
    const std::map<std::string, double> now = {{kSawWidthKey, 3.35}, {kFitKey, 0.25}};
    const auto current = [&](const std::string& key) -> std::optional<double> {
        const auto it = now.find(key);
        return it == now.end() ? std::nullopt : std::optional<double>(it->second);
    };
    EXPECT_EQ(changed_since(applied, current), std::vector<std::string>{kFitKey});
    EXPECT_EQ(changed_since(entry(5, 5.03), current), std::vector<std::string>{kLeadScrewKey});
}

}  // namespace
}  // namespace kerf
