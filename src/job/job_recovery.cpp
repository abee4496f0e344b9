// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_recovery.h"

namespace kerf {

RecoveredJob recover_job(const JobProgress& kept, const std::optional<MoveRecord>& record) {
    RecoveredJob known{kept, CarriageRange::at(kept.carriage_steps), std::nullopt};
    if (!record || record->kind != MoveRecord::Kind::job || record->steps_rev != kept.steps_rev ||
        record->mm_rev != kept.mm_rev)
        return known;
    const MoveRecord& r = *record;
    const bool same_pass = r.slot == kept.slot && r.pass == kept.pass;
    const CarriageRange range{r.lowest(), r.highest()};
    RecoveredJob recovered = known;
    recovered.progress.slot = r.slot;
    recovered.progress.pass = r.pass;
    recovered.progress.carriage_steps = range.lowest;
    recovered.carriage = range;
    if (r.phase == MoveRecord::Phase::begun) {
        // The progress was written when the move arrived, and the program ended before its
        // record was completed: the progress is the later word.
        if (same_pass && kept.carriage_steps == r.to_steps) return known;
        // The move was cut short and its count kept (the lowest, where the output could not
        // confirm it) but its end never recorded: the carriage stands from there on, at
        // most at the move's end.
        if (same_pass && kept.carriage_steps != r.from_steps && range.holds(kept.carriage_steps)) {
            recovered.carriage = r.to_steps >= r.from_steps
                                     ? CarriageRange{kept.carriage_steps, range.highest}
                                     : CarriageRange{range.lowest, kept.carriage_steps};
            recovered.progress.carriage_steps = recovered.carriage.lowest;
            return recovered;
        }
        // The move began where the progress left the carriage and never ended.
        if (kept.carriage_steps != r.from_steps) return known;
        recovered.unfinished = r;
        return recovered;
    }
    // The move ended. The progress written after it agrees with the record (exactly, or as
    // the lower bound of a count the output could not confirm); or it was written before
    // the move and the record is the later word.
    if (same_pass && range.holds(kept.carriage_steps)) return recovered;
    if (kept.carriage_steps == r.from_steps) return recovered;
    return known;
}

}  // namespace kerf
