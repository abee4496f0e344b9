// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Where a kept job's carriage stands at the next start, from its progress in the settings
// file and the record of its last move, whichever moment the program ended at.

#include "job_recovery.h"

#include <gtest/gtest.h>

namespace kerf {
namespace {

// 40 steps per mm (200 steps per revolution over 5 mm). Every kept progress and record here
// carries these settings unless a case changes them.
constexpr std::int32_t kStepsRev = 200;
constexpr double kMmRev = 5;

// A kept job with only its slot, pass, carriage and motion settings set; its other inputs keep
// their defaults.
JobProgress kept(std::int64_t slot, std::int64_t pass, std::int64_t carriage) {
    JobProgress p;
    p.steps_rev = kStepsRev;
    p.mm_rev = kMmRev;
    p.slot = slot;
    p.pass = pass;
    p.carriage_steps = carriage;
    return p;
}

// A job move record. played and at_most are steps counted on from from_steps, a lower and an upper
// bound that are equal when the count is exact: from 400, 50 and 90 give the range 450 to 490.
MoveRecord move(MoveRecord::Phase phase, std::int64_t slot, std::int64_t pass, std::int64_t from,
                std::int64_t to, std::int64_t played = 0, std::int64_t at_most = 0) {
    MoveRecord r;
    r.kind = MoveRecord::Kind::job;
    r.phase = phase;
    r.slot = slot;
    r.pass = pass;
    r.from_steps = from;
    r.to_steps = to;
    r.played = played;
    r.played_at_most = at_most;
    r.steps_rev = kStepsRev;
    r.mm_rev = kMmRev;
    return r;
}

constexpr auto begun = MoveRecord::Phase::begun;
constexpr auto ended = MoveRecord::Phase::ended;

// The moments the program can end at around one move, from slot 1 pass 0 at 400 steps to
// slot 1 pass 1 at 520, and what the next start must know.
TEST(JobRecovery, EveryMomentAroundAMoveGivesTheTruth) {
    // The manual record and the one at 400 steps per revolution are both set aside, so their cases
    // keep the progress at 400.
    MoveRecord manual = move(begun, 1, 1, 0, 120);
    manual.kind = MoveRecord::Kind::manual;
    MoveRecord other_machine = move(begun, 1, 1, 400, 520);
    other_machine.steps_rev = 400;
    struct Case {
        const char* when;
        JobProgress kept;
        std::optional<MoveRecord> record;
        CarriageRange carriage;
        std::int64_t slot, pass;
        bool unfinished;
    };
    // A begun record from 400 to 520 over progress at 400 leaves the carriage anywhere from 400 to
    // 520 and the move unfinished. The same record over progress at 450 narrows the range to 450
    // to 520. An ended record with 120 played gives exactly 520, even when the progress still says
    // 400.
    const std::vector<Case> cases = {
        {"no record (an older version kept the job)", kept(1, 0, 400), std::nullopt, {400, 400}, 1, 0, false},
        {"before the move's record was written", kept(1, 0, 400), move(ended, 1, 0, 280, 400, 120, 120),
         {400, 400}, 1, 0, false},
        {"during the move", kept(1, 0, 400), move(begun, 1, 1, 400, 520), {400, 520}, 1, 1, true},
        {"after the move ended, before its record was completed", kept(1, 1, 520),
         move(begun, 1, 1, 400, 520), {520, 520}, 1, 1, false},
        {"after its end was recorded, before the progress", kept(1, 0, 400),
         move(ended, 1, 1, 400, 520, 120, 120), {520, 520}, 1, 1, false},
        {"after both", kept(1, 1, 520), move(ended, 1, 1, 400, 520, 120, 120), {520, 520}, 1, 1, false},
        {"a stop the output counted exactly", kept(1, 1, 470), move(ended, 1, 1, 400, 520, 70, 70),
         {470, 470}, 1, 1, false},
        {"a failure counted between bounds", kept(1, 1, 450), move(ended, 1, 1, 400, 520, 50, 90),
         {450, 490}, 1, 1, false},
        {"bounds recorded, the progress not yet", kept(1, 0, 400), move(ended, 1, 1, 400, 520, 50, 90),
         {450, 490}, 1, 1, false},
        {"a stop counted, its end not yet recorded", kept(1, 1, 450), move(begun, 1, 1, 400, 520),
         {450, 520}, 1, 1, false},
        {"a record of a manual move", kept(1, 0, 400), manual, {400, 400}, 1, 0, false},
        {"a record of other motion settings", kept(1, 0, 400), other_machine, {400, 400}, 1, 0, false},
        {"a record that began elsewhere (another job)", kept(0, 0, 100), move(begun, 3, 0, 900, 1000),
         {100, 100}, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The progress comes back at the lowest carriage position of the range, with the slot and
        // pass of the record whenever the record is used.
        const RecoveredJob r = recover_job(c.kept, c.record);
        EXPECT_EQ(r.carriage, c.carriage) << c.when;
        EXPECT_EQ(r.progress.carriage_steps, c.carriage.lowest) << c.when;
        EXPECT_EQ(r.progress.slot, c.slot) << c.when;
        EXPECT_EQ(r.progress.pass, c.pass) << c.when;
        EXPECT_EQ(r.unfinished.has_value(), c.unfinished) << c.when;
        // known() holds just when the range is a single position.
        EXPECT_EQ(r.known(), c.carriage.exact()) << c.when;
    }
}

}  // namespace
}  // namespace kerf
