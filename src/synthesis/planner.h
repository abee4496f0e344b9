// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The inner workings of a move, shared by run_move, the tests and the benchmarks:
// the initial speed profile, one rendering pass, the planning loop.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "chirp.h"
#include "move.h"

namespace kerf {

// A phase whose duration is not greater than this is not rendered (s).
inline constexpr double kPhaseEpsilon = 0.00001;
// The shortest ramp time the motion settings may have (s): 44 samples. With shorter
// ramps every phase is mostly its run on to a zero crossing, and many step counts cannot
// be reached at all.
inline constexpr double kMinRampTime = 0.001;
// Most planning passes; the loop ends once this many have been made.
inline constexpr int kMaxPasses = 21;
// Most further passes of the search that follows corrections that did not converge.
inline constexpr int kMaxSearchPasses = 60;
// The WAV data size is a 32-bit field: 4 bytes per frame, at most 0x7FFFFFFF - 36 bytes.
inline constexpr std::int64_t kMaxDataBytes = 0x7FFFFFFF - 36;
inline constexpr std::int64_t kMaxSamples = kMaxDataBytes / 4;

// A move that cannot be made; the message is for the operator (what() is its English).
class MoveFailure : public std::runtime_error {
  public:
    explicit MoveFailure(Text message)
        : std::runtime_error(message.english()), message_(std::move(message)) {}
    const Text& message() const { return message_; }

  private:
    Text message_;
};

// Durations of the three phases, in seconds.
struct Profile {
    double t_acc = 0;
    double t_cruise = 0;
    double t_dec = 0;
};

// The profile before any correction: a short move is two ramps (one, for fewer than
// 1.5 steps), a long one ramps of t_ramp with a cruise between.
Profile initial_profile(double steps_wanted, const MotionSettings& s);

// Samples the profile's durations add up to (an estimate: each phase runs on to a zero
// crossing).
double planned_samples(const Profile& p);

struct PassResult {
    std::int32_t pulses = 0;   // pulses counted
    std::int64_t samples = 0;  // samples emitted
    double f_acc = 0;          // frequency reached at the end of acceleration
    double f_dec = 0;          // frequency at the start of deceleration
    bool cancelled = false;    // before_phase said stop
};

// Renders the present phases in order, acceleration, cruise, deceleration, carrying
// the phase and the pulse counting from one to the next. remnant is carried in and out.
// With a stream the samples are appended to it. before_phase(1, 2 or 3) runs before each
// present phase; when it returns false the pass ends there (cancelled). A stop flag, when
// given, is also tested within a phase (every few thousand samples): once it is set the
// pass ends within about a tenth of a millisecond of work (cancelled).
PassResult render_pass(const Profile& p, const MotionSettings& s, double& remnant,
                       SampleStream* stream, const std::function<bool(int)>& before_phase,
                       const std::atomic<bool>* stop = nullptr);

// The whole number of pulses a move of steps_wanted steps is planned for and checked
// against: the nearest whole number, halves rounded up (0.5 steps is a movement of one
// step, 13.5 steps are 14).
double target_pulses(double steps_wanted);

struct Plan {
    Profile profile;                // timings for the final pass: a profile that was rendered
    double remnant = 0;             // the remnant that pass started with
    int passes = 0;                 // planning passes made
    std::int64_t last_samples = 0;  // samples of that pass
    std::int32_t pulses = 0;        // pulses of that pass: the final pass gives the same
    bool converged = false;         // pulses equal target_pulses
    bool cancelled = false;         // stopped between passes, between phases or within one
};

// Corrects the profile pass by pass until the counted pulses equal target_pulses, or
// kMaxPasses passes have been made; then searches the initial profiles of nearby step
// counts (at most kMaxSearchPasses passes more). The closest pass is the plan. Tests stop before
// every pass and phase and within each phase. Throws MoveFailure when a value stops being
// finite. after_pass, when given, runs after each pass with the number of passes made.
Plan plan_move(double steps_wanted, const MotionSettings& s, const std::atomic<bool>& stop,
               const std::function<void(int)>& after_pass = {});

// Throws MoveFailure when the profile would need more samples than a WAV file can hold.
void check_move_length(double samples);

// The memory the samples of one move may take, in bytes: half of what the system has
// available (MemAvailable of /proc/meminfo) when the move starts, and no more than half
// of the process's address-space or data-size limit when one is set (ulimit -v, -d).
std::int64_t move_memory_limit();

// Throws MoveFailure when a stream of this many samples (2 bytes each) would take more
// than move_memory_limit.
void check_move_memory(double samples);

// The critical log line for a file whose pulses differ from target_pulses: "one step
// difference" for one, "more than one step difference" beyond; nothing when they agree.
std::optional<Text> step_difference_line(std::int64_t pulses, double steps_wanted);

// A number for a message: plain decimals where that is readable.
std::string format_number(double v);

}  // namespace kerf
