// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Any motion settings and distance that pass the library's own checks, capped so that a
// case renders quickly: the file holds exactly the rounded wanted steps, or the move
// reports the difference (one step, written with a warning) or fails without a file.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_file.h"
#include "synthesis/move.h"
#include "synthesis/planner.h"
#include "synthesis/wav_reader.h"

namespace {

using kerf::fuzz::property_failed;

class Steps : public kerf::MoveSteps {
  public:
    void no_movement() override {}
    void banner(const kerf::Text&) override {}
    void writer_start() override {}
    void progress() override {}
    void done(const std::string&, std::int32_t) override { ++done_steps; }
    void error(const kerf::Text&) override { ++errors; }
    void log(const kerf::Text& message, bool critical) override {
        if (critical) last_log = message.english();
    }
    int done_steps = 0;
    int errors = 0;
    std::string last_log;
};

// Six doubles from the input; missing bytes are zeros.
double take(const std::uint8_t*& data, std::size_t& size) {
    std::uint8_t bytes[8] = {};
    const std::size_t n = size < 8 ? size : 8;
    std::memcpy(bytes, data, n);
    data += n;
    size -= n;
    double v;
    std::memcpy(&v, bytes, 8);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kerf::fuzz::FuzzFile file("Move.wav");
    kerf::MoveRequest request;
    kerf::MotionSettings& s = request.settings;
    s.f_min = take(data, size);
    s.f_max = take(data, size);
    s.t_ramp = take(data, size);
    s.steps_rev = take(data, size);
    s.mm_rev = take(data, size);
    request.distance_mm = take(data, size);
    request.file = file.path();
    if (kerf::check_motion_settings(s) || !std::isfinite(request.distance_mm)) return 0;

    // The cap: at most 2 seconds of signal by the initial profile, and a bounded count.
    const double n = kerf::wanted_steps(request.distance_mm, s);
    if (!std::isfinite(n) || n > 20000) return 0;
    if (n >= 0.5) {
        try {
            const kerf::Profile p = kerf::initial_profile(n, s);
            if (!(kerf::planned_samples(p) <= 2 * kerf::kSampleRate)) return 0;
        } catch (const kerf::MoveFailure&) {
            return 0;
        }
    }

    Steps steps;
    std::filesystem::remove(file.path());
    const kerf::MoveResult r = kerf::run_move(request, steps);
    const bool exists = std::filesystem::exists(file.path());
    switch (r.end) {
        case kerf::MoveResult::End::no_movement:
            if (n >= 0.5 || exists) property_failed("no movement for half a step or more");
            return 0;
        case kerf::MoveResult::End::cancelled:
            property_failed("cancelled without a stop");
        case kerf::MoveResult::End::failed:
            if (exists) property_failed("a failed move left a file");
            if (steps.errors != 1) property_failed("a failed move without one error step");
            return 0;
        case kerf::MoveResult::End::written:
            break;
    }
    if (!exists || steps.done_steps != 1) property_failed("written, but no file or no done step");
    const std::int64_t pulses = kerf::count_pulses(kerf::read_wav(file.path()));
    if (pulses != r.pulses) property_failed("the file's pulses differ from the reported ones");
    const double difference = double(pulses) - kerf::target_pulses(n);
    if (difference == 0) {
        if (!steps.last_log.empty()) property_failed("an exact file with a difference line");
    } else {
        if (std::fabs(difference) > 1) property_failed("written more than a step off");
        if (steps.last_log.find("one step difference") == std::string::npos) {
            property_failed("a file one step off without the difference line");
        }
    }
    return 0;
}
