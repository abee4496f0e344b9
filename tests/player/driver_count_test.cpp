// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The tests' ear counts steps as a motor driver takes them from the card's output: the wave
// the card's filter makes of the samples, not the samples alone.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "sound_server.h"
#include "test_files.h"
#include "synthesis/chirp.h"
#include "synthesis/chirp_count.h"

namespace kerf::test {
namespace {

// Whole sine periods at a steady frequency, as a cruise is, in the left channel.
WavData periods(double frequency, int count, double amplitude) {
    WavData wav;
    wav.channels = 2;
    wav.sample_rate = 44100;
    const double pi = std::acos(-1.0);
    const auto frames = std::int64_t(std::floor(count * 44100.0 / frequency));
    for (std::int64_t i = 0; i < frames; ++i) {
        const std::int16_t v = to_sample(amplitude * std::sin(2 * pi * frequency * double(i) / 44100));
        wav.samples.push_back(v);
        wav.samples.push_back(std::int16_t(-v));
    }
    return wav;
}

// Ripples inside the threshold are no steps, at any frequency.
TEST(DriverCount, RipplesInsideTheThresholdAreNoSteps) {
    for (const double f : {50.0, 1000.0, 20000.0})
        EXPECT_EQ(driver_pulses(periods(f, 400, 3000)), 0) << f << " Hz";
}

// Moves up to the highest cruise the settings allow: near half the sample rate many periods'
// samples miss the threshold; the wave between them does not.
class DriverCountOfMoves : public testing::TestWithParam<double> {};

TEST_P(DriverCountOfMoves, CountsEveryStepOfTheMove) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("move.wav"));
    MotionSettings s;
    s.f_min = 1000;
    s.f_max = GetParam();
    s.t_ramp = 0.01;
    s.steps_rev = 200;
    s.mm_rev = 5;
    const MoveResult made = write_move_file(file, 20, s);
    ASSERT_EQ(made.end, MoveResult::End::written) << made.error;
    const WavData wav = read_wav(file.toStdString());
    EXPECT_EQ(driver_pulses(wav), count_pulses(wav));
    EXPECT_EQ(count_pulses(wav), 800);
}

INSTANTIATE_TEST_SUITE_P(Cruises, DriverCountOfMoves,
                         testing::Values(2000.0, 10000.0, 15000.0, 19000.0, 20000.0, 21000.0));

TEST(DriverCountFedAsItArrives, CountsTheLastStepOnlyOnceItsWaveIsPast) {
    const WavData wav = periods(1000, 3, 30000);
    DriverCounter counter;
    for (std::size_t i = 0; i < wav.samples.size(); i += 2) counter.add(wav.samples[i]);
    EXPECT_LE(counter.count, 3);
    counter.finish();
    EXPECT_EQ(counter.count, 3);
}

}  // namespace
}  // namespace kerf::test
