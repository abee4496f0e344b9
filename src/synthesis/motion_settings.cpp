// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The five motion settings: which values can make a speed profile, and the wanted
// number of steps for a distance.

#include <charconv>
#include <cmath>
#include <string>

#include "move.h"
#include "planner.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

std::string format_number(double v) {
    char buf[64];
    const double a = std::fabs(v);
    const bool plain = std::isfinite(v) && (a == 0 || (a >= 1e-6 && a < 1e15));
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, v);
    if (res.ec != std::errc{}) return "?";
    return std::string(buf, res.ptr);
}

// Each message names its setting with the label of the Settings tab, in quotes, so that a
// translation names it as the translated tab does.
std::optional<Text> check_motion_settings(const MotionSettings& s) {
    const struct {
        double value;
        const char* not_a_number;
    } all[] = {
        {s.f_min,
         QT_TRANSLATE_NOOP("kerf::Text", "\"Minimum frequency (steps/sec.)\" is not a number.")},
        {s.f_max,
         QT_TRANSLATE_NOOP("kerf::Text", "\"Maximum frequency (steps/sec.)\" is not a number.")},
        {s.t_ramp, QT_TRANSLATE_NOOP("kerf::Text",
                                     "\"Time to reach max. frequency (sec.)\" is not a number.")},
        {s.steps_rev,
         QT_TRANSLATE_NOOP("kerf::Text",
                           "\"Step motor driver dipswitch setting (steps/rev.)\" is not a "
                           "number.")},
        {s.mm_rev,
         QT_TRANSLATE_NOOP("kerf::Text", "\"Spindle advancement (mm/ rev.)\" is not a number.")},
    };
    for (const auto& setting : all) {
        if (!std::isfinite(setting.value)) return Text{setting.not_a_number, {}};
    }
    if (s.f_min <= 0) {
        return Text{QT_TRANSLATE_NOOP(
                        "kerf::Text",
                        "\"Minimum frequency (steps/sec.)\" is %1; it must be greater than 0."),
                    {format_number(s.f_min)}};
    }
    if (s.f_max <= s.f_min) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text",
                              "\"Maximum frequency (steps/sec.)\" is %1; it must be greater than "
                              "\"Minimum frequency (steps/sec.)\" (%2)."),
            {format_number(s.f_max), format_number(s.f_min)}};
    }
    if (s.f_max >= 22050) {
        return Text{QT_TRANSLATE_NOOP(
                        "kerf::Text",
                        "\"Maximum frequency (steps/sec.)\" is %1; it must be below 22050, half "
                        "the sound card's 44100 samples per second. From there on the signal no "
                        "longer carries one pulse per step."),
                    {format_number(s.f_max)}};
    }
    if (!(s.t_ramp >= kMinRampTime)) {
        return Text{QT_TRANSLATE_NOOP(
                        "kerf::Text",
                        "\"Time to reach max. frequency (sec.)\" is %1; it must be at least "
                        "0.001. A shorter ramp is over within a few samples of the sound card, "
                        "and no signal then holds the exact number of steps."),
                    {format_number(s.t_ramp)}};
    }
    if (s.steps_rev <= 0) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text",
                              "\"Step motor driver dipswitch setting (steps/rev.)\" is %1; it must "
                              "be greater than 0."),
            {format_number(s.steps_rev)}};
    }
    if (s.mm_rev <= 0) {
        return Text{QT_TRANSLATE_NOOP(
                        "kerf::Text",
                        "\"Spindle advancement (mm/ rev.)\" is %1; it must be greater than 0."),
                    {format_number(s.mm_rev)}};
    }
    return std::nullopt;
}

double wanted_steps(double distance_mm, const MotionSettings& s) {
    return distance_mm / s.mm_rev * s.steps_rev;  // divide first, then multiply
}

double distance_for_steps(std::int64_t steps, const MotionSettings& s) {
    return double(steps) / s.steps_rev * s.mm_rev;
}

bool movement_possible(double distance_mm, const MotionSettings& s) {
    return wanted_steps(distance_mm, s) >= 0.5;
}

}  // namespace kerf
