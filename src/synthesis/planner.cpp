// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Planning a move: the initial profile, the rendering passes and the corrections that
// bring the counted pulses to the wanted steps.

#include "planner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "chirp_count.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {
namespace {

void require_finite(double v, const char* message) {
    if (!std::isfinite(v)) throw MoveFailure(Text{message, {}});
}

void require_finite(const Profile& p) {
    require_finite(p.t_acc,
                   QT_TRANSLATE_NOOP("kerf::Text",
                                     "The speed profile cannot be computed: the acceleration "
                                     "time is not a finite number. Check the motion settings."));
    require_finite(p.t_cruise,
                   QT_TRANSLATE_NOOP("kerf::Text",
                                     "The speed profile cannot be computed: the cruise time is "
                                     "not a finite number. Check the motion settings."));
    require_finite(p.t_dec,
                   QT_TRANSLATE_NOOP("kerf::Text",
                                     "The speed profile cannot be computed: the deceleration "
                                     "time is not a finite number. Check the motion settings."));
}

// Frequencies of a pass: without a cruise phase the ramps stop where their time takes
// them; with one they reach f_max.
void pass_frequencies(const Profile& p, const MotionSettings& s, double& f_acc, double& f_dec) {
    if (p.t_cruise < kPhaseEpsilon) {
        f_acc = std::min(s.f_max, s.f_min + (s.f_max - s.f_min) * p.t_acc / s.t_ramp);
        f_dec = std::min(s.f_max, s.f_min + (s.f_max - s.f_min) * p.t_dec / s.t_ramp);
    } else {
        f_acc = f_dec = s.f_max;
    }
}

}  // namespace

Profile initial_profile(double N, const MotionSettings& s) {
    Profile p;
    p.t_acc = s.t_ramp;
    p.t_dec = s.t_ramp;
    if (N <= (s.f_max + s.f_min) * s.t_ramp) {
        // Short move: a ramp up of t and a ramp down of t cover N steps, the positive root
        // of a t^2 + b t - N = 0. It is computed as 2N / (b + sqrt(b^2 + 4aN)), the same
        // root without the subtraction of two nearly equal numbers: with a very long ramp
        // time (a tiny a) the usual form cancels to zero and leaves an empty profile.
        p.t_cruise = 0;
        const double a = (s.f_max - s.f_min) / s.t_ramp;
        const double b = 2 * s.f_min;
        const double t = 2 * N / (b + std::sqrt(b * b + 4 * a * N));
        if (N < 1.5) {
            p.t_acc = 2 * t;  // one ramp up, no deceleration
            p.t_dec = 0;
        } else {
            p.t_acc = t;
            p.t_dec = t;
        }
    } else {
        const double A = (s.f_max + s.f_min) * p.t_acc / 2;
        const double D = (s.f_max + s.f_min) * p.t_dec / 2;
        p.t_cruise = (N - A - D) / s.f_max;
    }
    require_finite(p);
    return p;
}

double planned_samples(const Profile& p) {
    double total = 0;
    for (double d : {p.t_acc, p.t_cruise, p.t_dec}) {
        if (d > kPhaseEpsilon) total += d;
    }
    return total * kSampleRate;
}

void check_move_length(double samples) {
    if (!(samples <= double(kMaxSamples))) {
        const double hours = samples / kSampleRate / 3600;
        const double limit = double(kMaxSamples) / kSampleRate / 3600;
        throw MoveFailure(
            Text{QT_TRANSLATE_NOOP("kerf::Text",
                                   "The move is too long for one sound file: it needs about "
                                   "%1 hours of step signal, a WAV file holds at most %2 "
                                   "hours."),
                 {format_number(std::round(hours * 100) / 100),
                  format_number(std::floor(limit * 100) / 100)}});
    }
}

std::int64_t move_memory_limit() {
    constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::max();
    std::int64_t available = kUnknown;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string name;
        std::int64_t kib = 0;
        if (fields >> name >> kib && name == "MemAvailable:") {
            available = kib * 1024;
            break;
        }
    }
    if (available == kUnknown) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long page_size = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && page_size > 0) available = std::int64_t(pages) * page_size;
    }
    std::int64_t limit = available == kUnknown ? kUnknown : available / 2;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit r{};
        if (::getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
            limit = std::min(limit, std::int64_t(r.rlim_cur / 2));
        }
    }
    return limit;
}

void check_move_memory(double samples) {
    const double bytes = samples * sizeof(SampleStream::value_type);
    const std::int64_t limit = move_memory_limit();
    if (bytes <= double(limit)) return;
    throw MoveFailure(Text{
        QT_TRANSLATE_NOOP("kerf::Text",
                          "Not enough memory for this move: its step signal needs "
                          "about %1 MB, and a move may use at most %2 MB (half of the "
                          "memory that is free now, or of the memory limit set for the "
                          "program). Close other programs, or make the move in shorter "
                          "parts."),
        {format_number(std::ceil(bytes / 1e6)), format_number(std::floor(double(limit) / 1e6))}});
}

PassResult render_pass(const Profile& p, const MotionSettings& s, double& remnant,
                       SampleStream* stream, const std::function<bool(int)>& before_phase,
                       const std::atomic<bool>* stop) {
    PassResult res;
    pass_frequencies(p, s, res.f_acc, res.f_dec);
    require_finite(res.f_acc, "the frequency reached by acceleration");
    require_finite(res.f_dec, "the frequency at the start of deceleration");

    SampleStream unused;  // stays empty: nothing is stored without a stream
    SampleStream& out = stream ? *stream : unused;
    const bool write = stream != nullptr;
    double timebase = 0;
    double ddt = 0;
    std::int16_t oldsample = 0;
    bool counted = false;

    const auto phase = [&](int number, double f0, double t1, double f1) {
        if (!before_phase(number)) {
            res.cancelled = true;
            return false;
        }
        res.samples += chirp_count(0, f0, t1, f1, kSamplePeriod, 1, ddt, timebase, kAmplitude, ddt,
                                   out, true, write, remnant, oldsample, counted, res.pulses, stop);
        if (stop && stop->load(std::memory_order_relaxed)) {
            res.cancelled = true;  // the phase may have ended early: nothing of it counts
            return false;
        }
        require_finite(ddt, "the phase of the wave");
        require_finite(remnant, "the remaining time of a phase");
        return true;
    };

    if (p.t_acc > kPhaseEpsilon && !phase(1, s.f_min, p.t_acc, res.f_acc)) return res;
    if (p.t_cruise > kPhaseEpsilon && !phase(2, s.f_max, p.t_cruise + remnant, s.f_max)) {
        return res;
    }
    if (p.t_dec > kPhaseEpsilon && !phase(3, res.f_dec, p.t_dec + remnant, s.f_min)) return res;
    // The last pulse whole: a move that stopped half way through a period gets its lower half.
    const double f_last = p.t_dec > kPhaseEpsilon ? s.f_min : p.t_cruise > kPhaseEpsilon ? s.f_max : res.f_acc;
    res.samples += complete_period(f_last, kSamplePeriod, kAmplitude, ddt, out, write, oldsample,
                                   counted, res.pulses);
    return res;
}

double target_pulses(double steps_wanted) { return std::floor(steps_wanted + 0.5); }

namespace {

// One planning pass of a profile; keeps it as the plan when it is the closest so far (the
// later one of two equally close). False when the pass was stopped.
bool try_profile(Plan& plan, const Profile& p, const MotionSettings& s, double target,
                 double& remnant, const std::atomic<bool>& stop,
                 const std::function<void(int)>& after_pass, PassResult& pass) {
    if (stop.load(std::memory_order_relaxed)) return false;
    ++plan.passes;
    const double remnant_in = remnant;
    const auto go_on = [&stop](int) { return !stop.load(std::memory_order_relaxed); };
    pass = render_pass(p, s, remnant, nullptr, go_on, &stop);
    if (pass.cancelled) return false;
    if (after_pass) after_pass(plan.passes);
    const double e = double(pass.pulses) - target;
    if (plan.passes == 1 || std::fabs(e) <= std::fabs(double(plan.pulses) - target)) {
        plan.profile = p;
        plan.remnant = remnant_in;
        plan.pulses = pass.pulses;
        plan.last_samples = pass.samples;
        plan.converged = e == 0;
    }
    return true;
}

}  // namespace

Plan plan_move(double N, const MotionSettings& s, const std::atomic<bool>& stop,
               const std::function<void(int)>& after_pass) {
    Plan plan;
    Profile p = initial_profile(N, s);
    check_move_length(planned_samples(p));
    const double target = target_pulses(N);

    double e_best = 0;
    Profile best{0, 0, 0};  // the profile the next correction starts from
    bool have_best = false;
    double g = 0.5;
    double remnant = 0;
    double first_error = 0;  // of the initial profile, made for N steps
    PassResult pass;

    // The corrections: each pass moves the durations by the error over the frequency.
    for (;;) {
        if (!try_profile(plan, p, s, target, remnant, stop, after_pass, pass)) {
            plan.cancelled = true;
            return plan;
        }
        double e = double(pass.pulses) - target;
        if (plan.passes == 1) first_error = e;
        if (e == 0 || plan.passes >= kMaxPasses) break;

        if (have_best && std::fabs(e) > std::fabs(e_best)) {
            // Worse than the best pass: correct the best one again with half the gain.
            g = g / 2;
            p = best;
            e = e_best;
        } else {
            e_best = e;
            best = p;
            have_best = true;
        }
        // Corrections that would make a duration zero or negative are not applied.
        const double d_acc = g * e / pass.f_acc;
        const double d_dec = g * e / pass.f_dec;
        require_finite(d_acc, "a correction of the profile");
        require_finite(d_dec, "a correction of the profile");
        if (p.t_cruise > kPhaseEpsilon && p.t_cruise - d_acc > 0) {
            p.t_cruise = p.t_cruise - d_acc;
        } else {
            if (p.t_acc - d_acc > 0) p.t_acc = p.t_acc - d_acc;
            if (std::fabs(e) > 1.5 && p.t_dec - d_dec > 0) p.t_dec = p.t_dec - d_dec;
        }
        require_finite(p);
        check_move_length(planned_samples(p));
    }
    if (plan.converged) return plan;

    // The corrections can circle without reaching the count: with ramps of a few samples,
    // or near the highest frequencies, every phase runs on to a zero crossing and a
    // correction moves the count by more than it should. Then the plan is searched among
    // the initial profiles of nearby step counts, each as gentle as the settings allow:
    // their pulses grow with the count they are made for, so a bisection finds the one
    // that gives the target, where one exists.
    double low = N;   // made for this many steps, the profile gives fewer than the target
    double high = N;  // and for this many, more
    bool have_low = first_error < 0;
    bool have_high = first_error > 0;
    double step = std::max(1.0, std::fabs(first_error));
    for (int extra = 0; extra < kMaxSearchPasses && !plan.converged; ++extra) {
        double d;
        if (!have_low) {
            d = std::max(0.5, high - step);
            step *= 2;
        } else if (!have_high) {
            d = low + step;
            step *= 2;
        } else {
            d = (low + high) / 2;
            if (d <= low || d >= high) break;  // no profile between: the closest stays
        }
        const Profile q = initial_profile(d, s);
        if (planned_samples(q) > double(kMaxSamples)) break;
        if (!try_profile(plan, q, s, target, remnant, stop, after_pass, pass)) {
            plan.cancelled = true;
            return plan;
        }
        const double e = double(pass.pulses) - target;
        if (e < 0) {
            low = d;
            have_low = true;
        } else if (e > 0) {
            high = d;
            have_high = true;
        }
        if (e > 0 && d <= 0.5) break;  // even the shortest move gives too many
    }
    return plan;
}

std::optional<Text> step_difference_line(std::int64_t pulses, double N) {
    const double difference = double(pulses) - target_pulses(N);
    if (difference == 0 || std::isnan(difference)) return std::nullopt;
    // The exact count when it fits a whole number (it always does for a written file).
    const std::string amount = std::fabs(difference) < 9e15
                                   ? std::to_string(std::int64_t(difference))
                                   : format_number(difference);
    if (std::fabs(difference) == 1) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "Calculation error, one step difference: %1"),
                    {amount}};
    }
    return Text{
        QT_TRANSLATE_NOOP("kerf::Text", "Calculation error, more than one step difference: %1"),
        {amount}};
}

}  // namespace kerf
