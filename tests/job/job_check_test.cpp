// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// What the engine decides before a run starts: a job refused, asked about or ready; a manual
// move that would run past the carriage's travel.

#include <gtest/gtest.h>

#include <optional>

#include "job_controller.h"

namespace {

using kerf::JobController;
using kerf::JobInputs;
using kerf::MotionSettings;
using Verdict = JobController::JobCheck::Verdict;

// Saw 3.2 mm, start 0, 2 cuts, pins 10 mm, slots 10 mm: 4 passes per slot, 40 mm of travel.
JobInputs joint(double saw = 3.2, double cut = 10) { return JobInputs{saw, 0, 2, 10, cut}; }

}  // namespace

TEST(JobCheck, JobsAreRefusedAskedAboutOrReady) {
    struct Case {
        const char* what;
        JobInputs inputs;
        std::optional<MotionSettings> motion;
        std::optional<double> travel_mm;
        Verdict verdict;
        const char* says;  // a part of the message
    };
    MotionSettings unusable;
    unusable.f_max = unusable.f_min;  // no profile: start_job reports it
    const Case cases[] = {
        {"ready", joint(), MotionSettings{}, std::nullopt, Verdict::Ready, ""},
        {"ready within the travel", joint(), MotionSettings{}, 1000.0, Verdict::Ready, ""},
        {"no cut", JobInputs{3.2, 0, 0, 10, 10}, MotionSettings{}, std::nullopt, Verdict::Refused, ""},
        {"refused on any machine, motion unknown", JobInputs{3.2, 0, 0, 10, 10}, std::nullopt,
         std::nullopt, Verdict::Refused, ""},
        {"past the travel", joint(), MotionSettings{}, 20.0, Verdict::Refused, "travel"},
        {"motion unknown: the plan waits for start_job", joint(), std::nullopt, 20.0, Verdict::Ready, ""},
        {"motion unusable: the plan waits for start_job", joint(), unusable, 20.0, Verdict::Ready, ""},
        {"many passes asked about", joint(0.2, 10), MotionSettings{}, std::nullopt, Verdict::Ask,
         "Saw width 0.20 mm: 50 passes for each slot"},
        {"passes at the limit run", joint(0.25, 10), MotionSettings{}, std::nullopt, Verdict::Ready, ""},
    };
    for (const Case& c : cases) {
        const JobController::JobCheck check = JobController::check_job(c.inputs, c.motion, c.travel_mm);
        EXPECT_EQ(check.verdict, c.verdict) << c.what << ": " << check.message.toStdString();
        EXPECT_TRUE(check.message.contains(QString::fromUtf8(c.says))) << c.what << ": " << check.message.toStdString();
        EXPECT_EQ(check.message.isEmpty(), c.verdict == Verdict::Ready) << c.what;
    }
}

TEST(JobCheck, AManualMovePastTheTravelIsRefusedInTheOperatorsUnit) {
    struct Case {
        double distance_mm;
        std::optional<double> travel_mm;
        kerf::LengthUnit unit;
        const char* says;  // empty: the move may run
    };
    const Case cases[] = {
        {500, std::nullopt, kerf::LengthUnit::mm, ""},  // travel not checked
        {100, 100, kerf::LengthUnit::mm, ""},           // the whole travel
        {100.000001, 100, kerf::LengthUnit::mm, ""},    // within the tolerance
        {-100, 100, kerf::LengthUnit::mm, ""},          // back, the whole travel
        {100.1, 100, kerf::LengthUnit::mm, "A move of 100.10 mm would run past the carriage travel of 100.00 mm"},
        {-150, 100, kerf::LengthUnit::mm, "A move of -150.00 mm"},
        {50.8, 25.4, kerf::LengthUnit::inch, "A move of 2.000 in would run past the carriage travel of 1.000 in"},
    };
    for (const Case& c : cases) {
        const auto refusal = JobController::check_move(c.distance_mm, c.travel_mm, c.unit);
        const std::string says = c.says;
        EXPECT_EQ(refusal.has_value(), !says.empty()) << c.distance_mm;
        if (refusal) {
            EXPECT_TRUE(refusal->contains(QString::fromStdString(says))) << refusal->toStdString();
        }
    }
}
