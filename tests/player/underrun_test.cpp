// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A feeder that falls behind leaves a gap in the step signal: the motor stalls at speed
// and loses steps. Such a playback must end as a failure, never as a move done; running
// dry between moves is harmless.

#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "pulse_output.h"
#include "sound_server.h"

namespace kerf::player {
namespace {

using namespace std::chrono_literals;

class Underrun : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString problem = test::sound_server_problem();
        if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
        ASSERT_EQ(output.open({}, {}), QString());
    }
    PulseOutput output;
};

TEST_F(Underrun, AGapInTheMoveIsAFailure) {
    const QByteArray signal(44100 * 4 * 6, '\x10');  // 6 s of a quiet constant
    output.start(signal, 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.progress().played > 4410; }, 10000));
    // Longer than the move is queued ahead of the sink.
    output.hold_feeder(4000ms);

    ASSERT_TRUE(QTest::qWaitFor([&] { return output.progress().ended; }, 20000));
    const Progress p = output.progress();
    EXPECT_TRUE(p.failed);
    EXPECT_NE(p.error.toStdString().find("underrun"), std::string::npos) << p.error.toStdString();
    EXPECT_LT(p.played, signal.size() / 4);
}

TEST_F(Underrun, RunningDryBetweenMovesIsHarmless) {
    output.hold_feeder(300ms);
    std::this_thread::sleep_for(400ms);
    const QByteArray signal(4410 * 4, '\x10');
    output.start(signal, 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.progress().ended; }, 10000));
    const Progress p = output.progress();
    EXPECT_FALSE(p.failed) << p.error.toStdString();
    EXPECT_EQ(p.played, 4410);
}

}  // namespace
}  // namespace kerf::player
