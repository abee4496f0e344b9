// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A feeder that falls behind leaves a gap in the step signal: the motor stalls at speed
// and loses steps. Such a playback must end as a failure, never as a move done; running
// dry between moves is harmless.

#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include <QTemporaryDir>

#include "pulse_output.h"
#include "sound_server.h"
#include "synthesis/wav_reader.h"
#include "test_files.h"

namespace kerf::player {
namespace {

using namespace std::chrono_literals;

class Underrun : public ::testing::Test {
  protected:
    void SetUp() override {
        KERF_NEED_SOUND_SERVER();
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

// The move's data ends a dry spell: the server rewinds the sink to play it at once. The
// card must hear every step of it.
TEST_F(Underrun, AMoveThatEndsADrySpellArrivesWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pin.wav"));
    const MoveResult made = test::write_move_file(path, 2.0);
    ASSERT_EQ(made.end, MoveResult::End::written) << made.error;
    const WavData wav = read_wav(path.toStdString());
    QByteArray signal(reinterpret_cast<const char*>(wav.samples.data()),
                      qsizetype(wav.samples.size() * 2));

    for (int round = 0; round < 3; ++round) {
        test::CardRecorder recorder(dir.filePath(QStringLiteral("card.wav")));
        ASSERT_TRUE(recorder.started()) << recorder.why().toStdString();
        output.hold_feeder(300ms);
        std::this_thread::sleep_for(150ms);  // the feeder holds: the stream runs dry
        output.start(signal, 1.0);           // waits for the feeder, then ends the dry spell
        ASSERT_TRUE(QTest::qWaitFor([&] { return output.progress().ended; }, 10000));
        EXPECT_FALSE(output.progress().failed) << output.progress().error.toStdString();
        const WavData rec = recorder.finish();
        EXPECT_EQ(test::driver_pulses(rec), made.pulses) << "round " << round;
        if (test::samples_comparable()) {
            EXPECT_EQ(count_pulses(rec), made.pulses) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace kerf::player
