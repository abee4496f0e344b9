// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// One move from distance to WAV file.

#include "move.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

#include "planner.h"
#include "wav_writer.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {
namespace {

const char* const kPhaseBanner[] = {"", QT_TRANSLATE_NOOP("kerf::Text", "Calculating phase 1 of 3"),
                                    QT_TRANSLATE_NOOP("kerf::Text", "Calculating phase 2 of 3"),
                                    QT_TRANSLATE_NOOP("kerf::Text", "Calculating phase 3 of 3")};
const char* const kSoundFileBanner =
    QT_TRANSLATE_NOOP("kerf::Text", "Creating sound file, PLEASE WAIT");

// Room for the final stream: the last planning pass's samples, or the corrected timings
// when they were changed after it, plus each phase's run on to its zero crossing.
// Samples a phase may run on past its planned end, to its zero crossing (capped: the
// stream grows beyond its reservation in the rare case that needs more).
double phase_overrun(const MotionSettings& s) { return std::min(kSampleRate / s.f_min + 4, 65536.0); }

std::size_t stream_capacity(const Plan& plan, const MotionSettings& s) {
    const double planned = std::max(double(plan.last_samples), planned_samples(plan.profile));
    return std::size_t(planned + 3 * phase_overrun(s) + 64);
}

MoveResult make_move(const MoveRequest& request, const std::atomic<bool>& stop, MoveSteps& steps) {
    MoveResult result;
    const MotionSettings& s = request.settings;
    if (stop.load()) {
        result.end = MoveResult::End::cancelled;
        return result;
    }
    if (auto fault = check_motion_settings(s)) throw MoveFailure(std::move(*fault));
    if (!std::isfinite(request.distance_mm)) {
        throw MoveFailure(
            Text{QT_TRANSLATE_NOOP("kerf::Text", "The distance is not a finite number (%1)."),
                 {format_number(request.distance_mm)}});
    }
    const double N = wanted_steps(request.distance_mm, s);
    result.steps_wanted = N;
    if (!std::isfinite(N)) {
        throw MoveFailure(
            Text{QT_TRANSLATE_NOOP("kerf::Text",
                                   "The number of steps for %1 mm is not a finite number. "
                                   "Check the motion settings."),
                 {format_number(request.distance_mm)}});
    }
    if (N < 0.5) {
        steps.no_movement();
        result.end = MoveResult::End::no_movement;
        return result;
    }

    // The samples are held in memory until they are written: a move that could not have
    // them is refused before it is planned, and again with the exact size before it renders.
    const double first_guess = planned_samples(initial_profile(N, s));
    check_move_length(first_guess);
    check_move_memory(first_guess + 3 * phase_overrun(s));
    const Plan plan = plan_move(N, s, stop);
    result.passes = plan.passes;
    if (plan.cancelled) {
        result.end = MoveResult::End::cancelled;
        return result;
    }
    // A plan more than a step away from the wanted count is no move to make; one step
    // off (it happens near the highest frequencies) is written and reported.
    if (std::fabs(double(plan.pulses) - target_pulses(N)) > 1) {
        throw MoveFailure(
            Text{QT_TRANSLATE_NOOP("kerf::Text",
                                   "No speed profile gives the %1 steps of this move with "
                                   "these motion settings (the closest has %2). A longer "
                                   "ramp time or a lower minimum frequency may help."),
                 {format_number(target_pulses(N)), std::to_string(plan.pulses)}});
    }

    // Final pass: the accepted timings into the stream, phase by phase.
    check_move_length(double(plan.last_samples));
    check_move_length(planned_samples(plan.profile));
    const std::size_t capacity = stream_capacity(plan, s);
    check_move_memory(double(capacity));
    SampleStream stream;
    try {
        stream.reserve(capacity);
    } catch (const std::bad_alloc&) {
        throw MoveFailure(
            Text{QT_TRANSLATE_NOOP("kerf::Text",
                                   "Not enough memory for the step signal of this move (%1 "
                                   "MB)."),
                 {format_number(std::round(double(capacity) * 2 / 1e6))}});
    }
    double remnant = plan.remnant;
    const PassResult final_pass = render_pass(
        plan.profile, s, remnant, &stream,
        [&](int phase) {
            if (stop.load()) return false;
            steps.banner(Text{kPhaseBanner[phase], {}});
            return true;
        },
        &stop);
    if (final_pass.cancelled || stop.load()) {
        result.end = MoveResult::End::cancelled;
        return result;
    }
    check_move_length(double(stream.size()));

    steps.banner(Text{kSoundFileBanner, {}});
    const WriteResult written = writestreamtofile(stream, stop, request.file, steps);
    result.frames = std::int64_t(stream.size());
    SampleStream().swap(stream);  // release the samples before anything else runs
    result.pulses = written.pulses;
    if (!written.complete) {
        result.error = written.error;
        result.end = written.error.empty() ? MoveResult::End::cancelled : MoveResult::End::failed;
        return result;
    }
    result.end = MoveResult::End::written;
    // Too few steps ruin a joint as surely as too many: either is reported.
    if (auto line = step_difference_line(written.pulses, N)) steps.log(*line, true);
    return result;
}

}  // namespace

MoveResult run_move(const MoveRequest& request, MoveSteps& steps) {
    std::atomic<bool> never_stopped{false};
    const std::atomic<bool>& stop = request.stop ? *request.stop : never_stopped;
    try {
        return make_move(request, stop, steps);
    } catch (const MoveFailure& failure) {
        MoveResult result;
        result.end = MoveResult::End::failed;
        result.steps_wanted = wanted_steps(request.distance_mm, request.settings);
        result.error = failure.what();
        steps.error(failure.message());
        return result;
    }
}

}  // namespace kerf
