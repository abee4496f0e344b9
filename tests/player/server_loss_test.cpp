// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound server dies in the middle of a move. This test runs a sound server of its own
// (the process's sound connection goes to it), so it needs no test server, only pulseaudio.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "media_player.h"
#include "own_sound_server.h"
#include "sound_server.h"
#include "test_files.h"

namespace kerf::test {
namespace {

using State = MediaPlayer::State;

// A sound server of the test's own, which the process's sound connection goes to.
class ServerLoss : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000))
            << "the test's own sound server did not start:\n"
            << server_->log().toStdString();
        // Before anything in this process talks to a sound server.
        qputenv("PULSE_SERVER", server_->server().toUtf8());
    }

    // A move of mm written into the test's folder.
    QString move_file(const char* name, double mm) {
        const QString file = dir_.filePath(QLatin1String(name));
        EXPECT_EQ(write_move_file(file, mm).end, MoveResult::End::written);
        return file;
    }

    std::unique_ptr<OwnSoundServer> server_;
    QTemporaryDir dir_;
};

TEST_F(ServerLoss, AMoveCutShortIsAFailureNotAnEnd) {
    OwnSoundServer& server = *server_;
    const QString file = move_file("Home.wav", 20.0);
    const QString short_file = move_file("Pin.wav", 1.0);
    MediaPlayer player;
    player.setFileName(file);
    ASSERT_TRUE(player.hasMedia()) << player.lastError().toStdString();

    QSignalSpy states(&player, &MediaPlayer::stateChanged);
    player.play();
    ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentTime() > 0; }, 10000));
    server.kill();

    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 15000))
        << "the player still plays into a dead server";
    EXPECT_TRUE(player.failed());
    EXPECT_LT(player.currentTime(), player.duration());
    EXPECT_FALSE(player.lastError().isEmpty());
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(1).at(0).value<State>(), State::Stopped);

    // Nor does the next move count as played while the server is gone.
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 15000));
    EXPECT_TRUE(player.failed());
    EXPECT_LT(player.currentTime(), player.duration());
    EXPECT_FALSE(player.lastError().isEmpty());

    // The server comes back: the next move connects anew and plays to its end, without a
    // restart of the program.
    server.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000)) << server.log().toStdString();
    player.setFileName(short_file);
    player.play();
    ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 15000));
    EXPECT_FALSE(player.failed()) << player.lastError().toStdString();
    EXPECT_EQ(player.currentTime(), player.duration());
}

// The sound server is held up in the middle of a move, as on a machine too busy to run it:
// the player's interpolated clock runs on past the move's end, but the end is never reported
// while the server is held. The card ran dry meanwhile (the motor stood still in the middle
// of the move): a move the card played with a gap is not reported as arrived whole, and the
// steps counted are never more than the card played.
TEST_F(ServerLoss, AHeldUpServerDelaysTheEndAndNeverHasItReportedEarly) {
    MediaPlayer player;
    player.setFileName(move_file("Pin.wav", 5.0));
    CardRecorder card({}, server_->ear_socket());
    ASSERT_TRUE(card.started()) << card.why().toStdString();
    player.play();
    ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentTime() > 0; }, 10000));
    server_->pause();
    QTest::qWait(1000);  // three times the move's length
    const bool ended_early = player.state() != State::Playing;
    server_->resume();
    EXPECT_FALSE(ended_early) << "the end was reported while the server was held up";

    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 10000));
    const WavData heard = card.finish();
    const auto stretches = sound_stretches(heard, 4410);  // 100 ms of silence
    ASSERT_FALSE(stretches.empty()) << "the card played nothing of the move";
    if (stretches.size() > 1) {
        EXPECT_TRUE(player.failed()) << "the card went silent in the middle of the move, yet it "
                                        "was reported as arrived";
    } else {
        EXPECT_FALSE(player.failed()) << player.lastError().toStdString();
        EXPECT_EQ(player.currentTime(), player.duration());
    }
    EXPECT_LE(player.pulsesPlayed(), driver_pulses(heard));
}

// Between two moves the sound server restarts (a desktop's sound settings, an update): the
// open stream is lost, and the next move opens a new one and plays.
TEST_F(ServerLoss, TheMoveAfterARestartPlays) {
    OwnSoundServer& server = *server_;
    MediaPlayer player;
    player.setFileName(move_file("Pin.wav", 1.0));
    const auto play_to_end = [&] {
        player.play();
        if (player.state() != State::Playing) return false;
        return QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 15000) &&
               !player.failed() && player.currentTime() == player.duration();
    };
    ASSERT_TRUE(play_to_end()) << player.lastError().toStdString();
    ASSERT_TRUE(player.isOutputOpen());

    server.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000)) << server.log().toStdString();
    EXPECT_TRUE(play_to_end()) << player.lastError().toStdString();
}

}  // namespace
}  // namespace kerf::test
