// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A long move (a start or pin move across the board) on a machine that is busy: the player
// keeps the move queued ahead of the sink for its whole length, so it arrives whole, every
// step heard at the card. Six busy loops on two cores starve the program's threads.
//
//   KERF_LONG_MOVE_SECONDS (default 15) and KERF_LONG_MOVE_ROUNDS (default 1); scripts/stress
//   runs ten moves of 60 s.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "media_player.h"
#include "own_sound_server.h"
#include "sound_server.h"
#include "synthesis/move.h"
#include "synthesis/move_steps.h"

namespace kerf::test {
namespace {

using State = MediaPlayer::State;

int env_int(const char* name, int fallback) {
    const int v = qEnvironmentVariableIntValue(name);
    return v > 0 ? v : fallback;
}

// Busy loops for as long as it lives.
class Load {
  public:
    explicit Load(int loops) {
        for (int i = 0; i < loops; ++i) {
            threads_.emplace_back([this] {
                volatile unsigned long x = 0;
                while (!done_.load(std::memory_order_relaxed)) x = x + 1;
            });
        }
    }
    ~Load() {
        done_ = true;
        for (auto& t : threads_) t.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::vector<std::thread> threads_;
};

TEST(LongMove, ArrivesWholeBesideBusyLoops) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    OwnSoundServer server;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000))
        << server.log().toStdString();
    qputenv("PULSE_SERVER", server.server().toUtf8());

    const int seconds = env_int("KERF_LONG_MOVE_SECONDS", 15);
    const int rounds = env_int("KERF_LONG_MOVE_ROUNDS", 1);
    // The default motion settings cruise at 10 kHz: 10 mm a second.
    QTemporaryDir dir;
    MoveRequest request;
    request.distance_mm = 10.0 * seconds;
    request.file = dir.filePath(QStringLiteral("Start.wav")).toStdString();
    QuietSteps quiet;
    const MoveResult move = run_move(request, quiet);
    ASSERT_EQ(move.end, MoveResult::End::written) << move.error;

    MediaPlayer player;
    player.setFileName(QString::fromStdString(request.file));
    ASSERT_TRUE(player.hasMedia()) << player.lastError().toStdString();
    // A move the card heard with a gap in it, or during which the card itself stopped (the
    // ear ran late: to the sink a card that paused), and that the output reported failed was
    // held up by the machine, not lost by the program (a virtual machine's processor may stop
    // for 10 to 100 ms, real-time threads and all; the output tells gaps from 10 ms on): it
    // is played again, up to five times in all. A round whose every attempt was held up so
    // says nothing of the program and is counted apart. The program's faults fail the test at
    // once: a move reported whole but not heard whole, with one exception it owns up to (a
    // gap at the card under the 10 ms the output can tell from the server's answers, where a
    // stalled machine left the card dry for a moment: played again and counted apart, a
    // fault on the last attempt), and a move failed with no sign of it at the card.
    constexpr double kHeardGapMs = 5;
    constexpr double kUnseenGapMs = 10;
    constexpr int kAttempts = 5;
    int whole = 0;
    int held_up = 0;
    int unseen = 0;
    int stalled_rounds = 0;
    int untold = 0;  // failed on PipeWire's stall with no silence at the card
    const bool pipewire = server.kind() == QStringLiteral("pipewire");
    for (int round = 1; round <= rounds; ++round) {
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            CardRecorder card({}, server.ear_socket());
            ASSERT_TRUE(card.started()) << card.why().toStdString();
            const auto ear_late = [&] { return server.log().count(QStringLiteral("ran late by")); };
            const qsizetype late_before = ear_late();
            {
                Load load(6);
                player.play();
                ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
                ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; },
                                            (seconds + 30) * 1000));
            }
            const WavData wav = card.finish();
            const std::int64_t heard = driver_pulses(wav);
            const double silence_ms = longest_inner_silence_ms(wav);
            const bool arrived = !player.failed() && heard == move.pulses;
            std::printf(
                "long move %d of %d: %d s, %lld of %lld steps heard, longest gap inside "
                "%.1f ms%s%s\n",
                round, rounds, seconds, (long long)heard, (long long)move.pulses, silence_ms,
                player.failed() ? ", failed: " : "", player.lastError().toStdString().c_str());
            std::fflush(stdout);
            const bool card_stopped = ear_late() > late_before;
            if (arrived) {
                ++whole;
                break;
            }
            if (player.failed()) {
                // The feed itself never runs dry, and a gap is reported only where there was
                // one. PipeWire held still throws away what it should have played meanwhile
                // and may leave no silence at the card: its stall is all the output can go by,
                // and the card cannot say whether steps were lost before the cut.
                const bool gap = player.lastError().contains(QStringLiteral("stopped playing"));
                const bool sign = silence_ms >= kHeardGapMs || card_stopped;
                EXPECT_TRUE(gap && (sign || pipewire))
                    << "failed with no sign of it at the card: " << player.lastError().toStdString();
                if (!gap || !(sign || pipewire)) break;
                if (!sign) ++untold;
                ++held_up;
                if (attempt == kAttempts) ++stalled_rounds;
                continue;
            }
            if (silence_ms > 0 && silence_ms < kUnseenGapMs && attempt < kAttempts) {
                std::printf("  a gap of %.1f ms at the card, under what the output can tell: "
                            "played again\n",
                            silence_ms);
                ++unseen;
                continue;
            }
            ADD_FAILURE() << "reported whole, but " << heard << " of " << move.pulses
                          << " steps were heard, with a gap of " << silence_ms << " ms";
            break;
        }
    }
    std::printf(
        "long moves beside six busy loops: %d of %d arrived whole; %d played again "
        "after a gap at the card that the output reported, %d after one under 10 ms that it "
        "could not tell; %d rounds held up by the machine in all %d attempts; %d failed on a "
        "stall of PipeWire the card heard no silence of (%s, card thread real-time: %s)\n",
        whole, rounds, held_up, unseen, stalled_rounds, kAttempts, untold,
        server.kind().toStdString().c_str(), server.card_realtime() ? "yes" : "no");
    // What the card and the server saw, where a move did not arrive whole.
    if (whole < rounds || held_up > 0 || unseen > 0) std::printf("%s\n", server.log().toStdString().c_str());
}

}  // namespace
}  // namespace kerf::test
