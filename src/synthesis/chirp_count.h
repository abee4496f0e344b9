// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// chirp, reporting how many samples it emitted: the planner sizes the final stream
// and checks a move against the largest WAV file from it.

#include <atomic>
#include <cstdint>

#include "chirp.h"

namespace kerf {

// Same parameters and effects as chirp; returns the number of samples emitted. With a
// stop flag the sweep tests it every kStopTestSamples samples and ends there once it is
// set, leaving the carried values as they stood: the caller drops such a sweep.
std::int64_t chirp_count(double t0, double f0, double t1, double f1, double dt, int formt,
                         double phase, double& timebase, double amplitude, double& ddt,
                         SampleStream& aMS, bool finish_wave, bool writeMS, double& remnant,
                         std::int16_t& oldsample, bool& counted, std::int32_t& sub_total_steps,
                         const std::atomic<bool>* stop = nullptr);

inline constexpr std::int64_t kStopTestSamples = 4096;

// Ends a move's signal on a whole sine period. A sweep stops at a zero crossing, which may
// be the one in the middle of a period: the last step pulse would then be a rise and a fall
// to zero only, which a driver that takes its step from the swing below zero never sees.
// Given the phase of the next sample (ddt, as a sweep leaves it), emits the rest of that
// period's lower half at frequency f, and nothing when the wave stands at a period's end.
// Counts as a sweep does (the lower half adds no pulse); returns the samples emitted.
std::int64_t complete_period(double f, double dt, double amplitude, double ddt, SampleStream& aMS,
                             bool writeMS, std::int16_t& oldsample, bool& counted,
                             std::int32_t& sub_total_steps);

// A sample value: v rounded to the nearest integer with ties to even, held in 16 bits
// (values beyond the 16-bit range saturate, an undefined value gives 0).
std::int16_t to_sample(double v);

}  // namespace kerf
