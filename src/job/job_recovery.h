// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Where the carriage of a kept job stands, from the two things that outlive the program:
// the job's progress in the settings file (written after each move and on every stop) and
// the record of its last move (written before the move starts and when it ends). The
// record is the newer of the two whenever the program ended during a move or between the
// move's end and the progress being written; the progress alone is what older versions
// kept.

#include <cstdint>
#include <optional>

#include "job_progress.h"
#include "move_record.h"

namespace kerf {

// Where the carriage stands, in steps from the job's origin: one place, or somewhere
// between two.
struct CarriageRange {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    bool exact() const { return lowest == highest; }
    bool holds(std::int64_t steps) const { return lowest <= steps && steps <= highest; }
    bool operator==(const CarriageRange&) const = default;
    static CarriageRange at(std::int64_t steps) { return {steps, steps}; }
};

struct RecoveredJob {
    // The job with the slot and pass of its last move; carriage_steps is the lowest place
    // the carriage may stand (only the place when carriage is exact).
    JobProgress progress;
    CarriageRange carriage;
    // The move that began and never ended (the program ended during it): its two ends.
    std::optional<MoveRecord> unfinished;
    bool known() const { return carriage.exact(); }
};

// The kept job as the record of the last move corrects it. A record of a manual move, of
// other motion settings or of a move that did not start where the progress left the
// carriage belongs to something else and changes nothing.
RecoveredJob recover_job(const JobProgress& kept, const std::optional<MoveRecord>& record);

}  // namespace kerf
