// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// An open job kept in the settings file, and how it goes on after an interruption.

#include "job_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_store.h"
#include "support/scratch_dir.h"

namespace kerf {
namespace {

using test::ScratchDir;

// 25 steps per mm, a 3.2 mm saw (80 steps): slots of 10 mm take four passes each.
constexpr std::int32_t kStepsRev = 200;
constexpr double kMmRev = 8;
const JobInputs kJoint{3.2, 5, 5, 10, 10, Board::a, 0.4, LengthUnit::mm};

JobPlan joint_plan(const JobInputs& in = kJoint) {
    return std::get<JobPlan>(JobPlan::make(in, kStepsRev / kMmRev));
}

std::int64_t target(const JobPlan& plan, std::int64_t stage) { return plan.stage(stage).at_steps; }

std::string file_text(const std::string& path) { return IniStore::current_content(path); }

TEST(JobProgress, KeptInTheSettingsFileBesideEverythingElse) {
    ScratchDir dir;
    const std::string path = dir.file("Kerfplanner.ini");
    {
        IniStore store(path);
        store.set_text("saw_width", "3.2");
        store.save();
    }
    // A file of an earlier version holds no open job.
    EXPECT_FALSE(read_job_progress(IniStore(path)).open());

    const JobPlan plan = joint_plan({0.125 * 25.4, 0, 3, 10, 10, Board::b, 0.2, LengthUnit::inch});
    const JobProgress progress = progress_at(plan, 6, target(plan, 5) + 7, kStepsRev, kMmRev);
    {
        IniStore store(path);
        store_job_progress(store, progress);
        store.save();
    }
    const StoredJob stored = read_job_progress(IniStore(path));
    ASSERT_TRUE(stored.progress) << stored.problem().english();
    EXPECT_EQ(*stored.progress, progress);
    EXPECT_TRUE(stored.damaged.empty());
    // Slot and pass are counted as the operator counts them.
    EXPECT_NE(file_text(path).find("job/slot=" + std::to_string(progress.slot + 1) + "\n"),
              std::string::npos);

    {
        IniStore store(path);
        forget_job_progress(store);
        store.save();
    }
    EXPECT_EQ(file_text(path), "[program]\nsaw_width=3.2\n");
}

struct DamagedCase {
    const char* key;
    const char* value;  // nullptr: the key is missing
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.key << "=" << (c.value ? c.value : "(missing)");
}

class DamagedEntry : public ::testing::TestWithParam<DamagedCase> {};

// A damaged entry is refused by its name, and reading it leaves the file as it is.
TEST_P(DamagedEntry, IsRefusedByNameAndKept) {
    ScratchDir dir;
    const std::string path = dir.file("Kerfplanner.ini");
    {
        IniStore store(path);
        store_job_progress(store, progress_at(joint_plan(), 3, target(joint_plan(), 3), kStepsRev,
                                              kMmRev));
        if (GetParam().value) {
            store.set_text(GetParam().key, GetParam().value);
        } else {
            store.remove(GetParam().key);
        }
        store.save();
    }
    const std::string before = file_text(path);
    const StoredJob stored = read_job_progress(IniStore(path));
    EXPECT_TRUE(stored.open());
    EXPECT_FALSE(stored.progress);
    EXPECT_EQ(stored.damaged, std::vector<std::string>{GetParam().key});
    EXPECT_NE(stored.problem().english().find(GetParam().key), std::string::npos);
    EXPECT_EQ(file_text(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedEntry,
    ::testing::Values(DamagedCase{"job/saw_width", "3,2,5"}, DamagedCase{"job/cuts", "0"},
                      DamagedCase{"job/cuts", nullptr}, DamagedCase{"job/board", "c"},
                      DamagedCase{"job/units", "cm"}, DamagedCase{"job/fit", "nan"},
                      DamagedCase{"job/steps_rev", "-200"}, DamagedCase{"job/mm_rev", "0"},
                      DamagedCase{"job/slot", "0"}, DamagedCase{"job/pass", "2.5"},
                      DamagedCase{"job/carriage_steps", "-1"},
                      DamagedCase{"job/carriage_steps", "99999999999999999999"}));

// A joint designed from the board keeps its slots: without them it would be resumed as
// the joint of the five fields, with other cuts.
TEST(JobProgress, ADesignedJointKeepsItsSlots) {
    ScratchDir dir;
    const std::string path = dir.file("Kerfplanner.ini");
    JobProgress progress;
    progress.inputs = kJoint;
    progress.inputs.slots = {{0, 5}, {12.5, 7.25}, {30.125, 6}};
    progress.inputs.board_width = 40;
    progress.steps_rev = kStepsRev;
    progress.mm_rev = kMmRev;
    const auto stored_with = [&](const char* key, const char* value) {
        IniStore store(path);
        store_job_progress(store, progress);
        if (value) store.set_text(key, value);
        else if (key) store.remove(key);
        store.save();
        return read_job_progress(IniStore(path));
    };
    const StoredJob whole = stored_with(nullptr, nullptr);
    ASSERT_TRUE(whole.progress) << whole.problem().english();
    EXPECT_EQ(*whole.progress, progress);
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"job/slots", "1:0"}, {"job/slots", "1:2;"}, {"job/slots", ""},
             {"job/board_width", nullptr}, {"job/board_width", "-3"}}) {
        SCOPED_TRACE(std::string(key) + "=" + (value ? value : "(missing)"));
        const StoredJob damaged = stored_with(key, value);
        EXPECT_FALSE(damaged.progress);
        EXPECT_EQ(damaged.damaged, std::vector<std::string>{key});
    }
    // A job of the five fields after it leaves no slots behind; forgetting takes them too.
    progress.inputs.slots.clear();
    const StoredJob fields = stored_with(nullptr, nullptr);
    ASSERT_TRUE(fields.progress);
    EXPECT_TRUE(fields.progress->inputs.slots.empty());
    {
        IniStore store(path);
        store_job_progress(store, progress);
        forget_job_progress(store);
        store.save();
    }
    EXPECT_EQ(file_text(path).find("job/"), std::string::npos);
}

// A job whose entries read well but that no move of its plan could have left behind, or
// that was planned for other motion settings, is not resumed.
TEST(JobProgress, PlanOfRefusesWhatThePlanCannotHaveLeft) {
    const JobPlan plan = joint_plan();
    const JobProgress good = progress_at(plan, 6, target(plan, 5) + 10, kStepsRev, kMmRev);
    ASSERT_TRUE(std::holds_alternative<JobPlan>(plan_of(good, kStepsRev, kMmRev)));
    // A job that went on at a later pass than the next and stopped on the way there: the
    // carriage stands behind the pass before the one its move went to.
    JobProgress skipped = good;
    skipped.carriage_steps = target(plan, 3) + 1;
    EXPECT_TRUE(std::holds_alternative<JobPlan>(plan_of(skipped, kStepsRev, kMmRev)));

    struct Case {
        const char* why;
        JobProgress progress;
        std::int32_t steps_rev_now;
        double mm_rev_now;
        const char* named;  // what the message names
    };
    JobProgress far_slot = good, far_pass = good, ahead = good, no_joint = good;
    far_slot.slot = plan.slot_count();
    far_pass.pass = plan.slot(good.slot).passes();
    ahead.carriage_steps = target(plan, 6) + 1;
    no_joint.inputs.saw_width = 20;
    const std::vector<Case> cases = {
        {"steps per revolution changed", good, 400, kMmRev, "400"},
        {"lead-screw advance changed", good, kStepsRev, 8.01, "8.01 mm"},
        {"slot outside the job", far_slot, kStepsRev, kMmRev, "job/slot"},
        {"pass outside the slot", far_pass, kStepsRev, kMmRev, "job/pass"},
        {"carriage past the pass", ahead, kStepsRev, kMmRev, "job/carriage_steps"},
        {"no joint", no_joint, kStepsRev, kMmRev, "narrower than the saw"},
    };
    for (const Case& c : cases) {
        const auto made = plan_of(c.progress, c.steps_rev_now, c.mm_rev_now);
        const Text* why = std::get_if<Text>(&made);
        ASSERT_NE(why, nullptr) << c.why;
        EXPECT_NE(why->english().find(c.named), std::string::npos) << c.why << ": " << why->english();
    }
}

// Where the job can go on, from the pass the last move went to and where it stopped.
TEST(JobProgress, ChoicesAfterAStopAFailureOrAClose) {
    const JobPlan plan = joint_plan();
    const std::int64_t last = plan.stage_count() - 1;
    struct Case {
        const char* why;
        std::int64_t stage;
        std::int64_t carriage;
        std::optional<std::int64_t> repeat, next;
    };
    const std::vector<Case> cases = {
        {"stopped while waiting for the cut", 7, target(plan, 7), 7, 8},
        {"a move cut short", 7, target(plan, 6) + 3, std::nullopt, 7},
        {"a move cut short before its first step", 7, target(plan, 6), 6, 7},
        {"the move to the start cut short", 1, 40, std::nullopt, 1},
        {"the move to the start not begun", 1, 0, std::nullopt, 1},
        {"the last pass reached", last, target(plan, last), last, std::nullopt},
    };
    for (const Case& c : cases) {
        const ResumeChoices choices =
            resume_choices(plan, progress_at(plan, c.stage, c.carriage, kStepsRev, kMmRev));
        EXPECT_EQ(choices.repeat, c.repeat) << c.why;
        EXPECT_EQ(choices.next, c.next) << c.why;
        EXPECT_EQ(choices.last, last) << c.why;
        EXPECT_EQ(choices.finished(), !c.next.has_value()) << c.why;
    }
}

TEST(JobProgress, ResumeMoveIsTheForwardDifferenceOrRefused) {
    const JobPlan plan = joint_plan();
    const JobProgress at7 = progress_at(plan, 7, target(plan, 7), kStepsRev, kMmRev);

    struct Case {
        std::int64_t stage;
        std::int64_t steps;  // -1: refused
    };
    for (const Case& c : {Case{7, 0}, Case{8, target(plan, 8) - target(plan, 7)},
                          Case{15, target(plan, 15) - target(plan, 7)}, Case{6, -1}, Case{0, -1},
                          Case{plan.stage_count(), -1}}) {
        const auto move = resume_move(plan, at7, c.stage);
        if (c.steps < 0) {
            EXPECT_TRUE(std::holds_alternative<Text>(move)) << c.stage;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ResumeMove>(move)) << c.stage;
        const ResumeMove& m = std::get<ResumeMove>(move);
        EXPECT_EQ(m.steps, c.steps) << c.stage;
        EXPECT_DOUBLE_EQ(m.distance_mm, double(c.steps) * kMmRev / kStepsRev);
        EXPECT_EQ(m.slot, plan.stage(c.stage).slot_index);
        EXPECT_EQ(m.pass, plan.stage(c.stage).pass_index);
    }
    const auto behind = resume_move(plan, at7, 6);
    EXPECT_NE(std::get<Text>(behind).english().find("behind the carriage"), std::string::npos);
}

// However a job of either board was interrupted (at any stage, before, inside or at the end
// of its move), kept and read back, going on at the next pass and then pass by pass ends
// where the uninterrupted job ends.
TEST(JobProgress, EveryInterruptionGoesOnToThePlansEnd) {
    for (const Board board : {Board::a, Board::b}) {
        JobInputs in = kJoint;
        in.board = board;
        const JobPlan plan = joint_plan(in);
        const std::int64_t last = plan.stage_count() - 1;
        for (std::int64_t stage = 1; stage <= last; ++stage) {
            const std::int64_t to = target(plan, stage);
            const std::int64_t from = stage > 1 ? target(plan, stage - 1) : 0;
            for (const std::int64_t carriage : {from, (from + to) / 2, to}) {
                IniStore store("");
                store_job_progress(store,
                                   progress_at(plan, stage, carriage, kStepsRev, kMmRev));
                const StoredJob stored = read_job_progress(store);
                ASSERT_TRUE(stored.progress);
                const auto resumed = plan_of(*stored.progress, kStepsRev, kMmRev);
                ASSERT_TRUE(std::holds_alternative<JobPlan>(resumed));
                const JobPlan& again = std::get<JobPlan>(resumed);
                const ResumeChoices choices = resume_choices(again, *stored.progress);
                std::int64_t at = carriage;
                if (choices.next) {
                    const auto move = resume_move(again, *stored.progress, *choices.next);
                    at += std::get<ResumeMove>(move).steps;
                    for (std::int64_t s = *choices.next + 1; s <= last; ++s)
                        at += again.stage(s).steps;
                }
                EXPECT_EQ(at, target(plan, last))
                    << "board " << int(board) << " stage " << stage << " carriage " << carriage;
            }
        }
    }
}

}  // namespace
}  // namespace kerf
