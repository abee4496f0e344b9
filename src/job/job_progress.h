// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// An open job that outlives the program: what the operator typed, the machine it was planned
// for, the pass it went to last and where the carriage stands, kept in the settings file
// after every move; and how a job goes on from there.
//
// The carriage's position is what the sound output confirmed playing, in whole steps from
// the job's origin. The pass is the one the last move went to: when the carriage stands at
// that pass's target the move arrived; short of it, the move was cut short (Stop, a
// failure, closing) and the carriage stands between the pass before and this one.
//
// Going on is a forward move only: the sound says how far, the direction switch which way,
// and a job never asks for the switch to be turned. So the job can go on at the next pass,
// at the pass the carriage stands at (the last pass, to cut it again), or at any later pass
// (a forward move of the difference); never at a pass the carriage has left behind.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "job_plan.h"
#include "text.h"

namespace kerf {

class IniStore;

struct JobProgress {
    JobInputs inputs;
    // The motion settings the job was planned with: its steps mean nothing under others.
    std::int32_t steps_rev = 0;
    double mm_rev = 0;
    std::int64_t slot = 0;  // 0-based slot of the pass the last move went to
    std::int64_t pass = 0;  // 0-based pass within that slot
    std::int64_t carriage_steps = 0;  // from the job's origin, as the output played them

    double steps_per_mm() const { return double(steps_rev) / mm_rev; }
    bool operator==(const JobProgress&) const = default;
};

// The progress of a job whose stage `stage` (1 = the move to the start position) was begun,
// with the carriage at carriage_steps; stages past the last move give the last pass.
JobProgress progress_at(const JobPlan& plan, std::int64_t stage, std::int64_t carriage_steps,
                        std::int32_t steps_rev, double mm_rev);

// The keys of the open job in the settings file: all under "job/". Lengths in millimetres
// whatever the unit ("job/units" is the unit the operator's messages speak), slot and pass
// counted from 1 as the window shows them.
inline constexpr char kJobKeyPrefix[] = "job/";

// Writes the job's keys into the store (save() writes the file).
void store_job_progress(IniStore& store, const JobProgress& progress);
// Takes every key of the open job out of the store: the job is finished or given up.
void forget_job_progress(IniStore& store);

// What the settings file says about an open job.
struct StoredJob {
    std::optional<JobProgress> progress;  // a whole, readable job
    std::vector<std::string> damaged;     // keys of the group that are missing or unreadable
    bool open() const { return progress.has_value() || !damaged.empty(); }
    // Why the stored job cannot be resumed (naming the keys), or an empty text.
    Text problem() const;
};

// Reads the open job; a file without any of its keys (an older file, or no job open) has
// none. Nothing is written: a damaged entry stays in the file as it is.
StoredJob read_job_progress(const IniStore& store);

// The plan of the stored job, or why it cannot be resumed: it is not a joint any more, the
// slot or pass lies outside it, the carriage stands where no move of it could have left it,
// or the motion settings now (steps per revolution, lead-screw advance) differ from those
// the job was planned with.
std::variant<JobPlan, Text> plan_of(const JobProgress& progress, std::int32_t steps_rev_now,
                                    double mm_rev_now);

// The stages the job can go on at (stage numbers of plan.stage()).
struct ResumeChoices {
    std::optional<std::int64_t> repeat;  // the pass the carriage stands at, to cut again
    std::optional<std::int64_t> next;    // the pass after the last one reached
    std::int64_t last = 0;               // the job's last pass: any from next to last will do
    bool finished() const { return !next.has_value(); }
};
ResumeChoices resume_choices(const JobPlan& plan, const JobProgress& progress);

// The move that takes the carriage from where it stands to the pass of `stage`.
struct ResumeMove {
    std::int64_t stage = 0;      // the stage the job waits for its cut at, once arrived
    std::int64_t slot = 0;       // 0-based, as plan.stage(stage) has them
    std::int64_t pass = 0;
    std::int64_t steps = 0;      // forward; 0 when the carriage stands there already
    double distance_mm = 0;
};
// The move, or why the job cannot go on at that stage (it lies behind the carriage, or
// outside the job).
std::variant<ResumeMove, Text> resume_move(const JobPlan& plan, const JobProgress& progress,
                                           std::int64_t stage);

}  // namespace kerf
