// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Faults of the sound output in the middle of a move, heard where a sound card would hear
// them: the pulses that reached the card against the steps the player reports. The count
// is never above what was heard, and within 2 steps of it wherever the server could say;
// where it could not (the server gone or held up), the bounds hold what was heard. A move
// that did not arrive whole is never reported as arrived, and nothing of it plays after it
// was given up. Each case runs on a sound server of its own, so a fault touches no other
// test. The table printed at the end is the one the release notes quote.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "media_player.h"
#include "own_sound_server.h"
#include "sound_server.h"
#include "test_files.h"

namespace kerf::test {
namespace {

using State = MediaPlayer::State;

// What is expected of the player's report: one number (on PulseAudio, where the server's
// count of the frames it took is what played), or bounds (the output silenced part of what
// it took, the server is gone or held up, or PipeWire, whose count runs a little ahead).
enum class Count { exact, bounds };

struct Fault {
    const char* name;
    double mm;   // the move (1000 steps per mm)
    int at_ms;   // the fault strikes this long after the first step was heard
    Count count;
    bool failed;  // reported as a failure (a stop is not one)
};

// The steps the card has heard so far, as a driver counts them.
std::int64_t heard_so_far(const CardRecorder& card) {
    DriverCounter counter;
    for (std::int16_t v : card.left_from(0)) counter.add(v);
    return counter.count;
}

// A sound server of the case's own, and pactl to turn its output.
template <typename Case>
class OwnServerCase : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000))
            << server_->log().toStdString();
        qputenv("PULSE_SERVER", server_->server().toUtf8());  // before anything plays
    }

    void pactl(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server_->server());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    std::unique_ptr<OwnSoundServer> server_;
    QTemporaryDir dir_;
};

class OutputFaults : public OwnServerCase<Fault> {};

TEST_P(OutputFaults, TheCountIsWhatTheCardHeard) {
    const Fault& fault = GetParam();
    OwnSoundServer& server = *server_;
    const QString file = dir_.filePath(QStringLiteral("move.wav"));
    const MoveResult move = write_move_file(file, fault.mm);
    ASSERT_EQ(move.end, MoveResult::End::written);
    const std::int64_t steps = move.pulses;

    CardRecorder card({}, server.ear_socket());
    ASSERT_TRUE(card.started()) << card.why().toStdString();
    MediaPlayer player;
    player.setFileName(file);
    ASSERT_TRUE(player.hasMedia()) << player.lastError().toStdString();
    player.play();
    ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
    const auto heard = [&] { return heard_so_far(card); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard() > 0; }, 10000)) << "no step reached the card";
    QTest::qWait(fault.at_ms);

    const std::string name = fault.name;
    bool resume_later = false;
    if (name == "stop") {
        player.stop();
    } else if (name == "mute") {
        pactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("1")});
    } else if (name == "volume") {
        pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("70%")});
    } else if (name == "volume0") {
        pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0%")});
    } else if (name == "freeze3s") {
        server.pause();
        QTest::qWait(3000);
        server.resume();
    } else if (name == "freeze10s") {
        server.pause();
        resume_later = true;
    } else if (name == "removed") {
        // The card goes (unplugged): its sink's module is unloaded, and the server moves the
        // stream to the output that is left (the null sink), where no motor listens.
        QProcess list;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server.server());
        list.setProcessEnvironment(env);
        list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                             QStringLiteral("modules")});
        ASSERT_TRUE(list.waitForFinished(5000));
        QString module;
        for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("module-pipe-sink"))) module = line.section(QLatin1Char('\t'), 0, 0);
        ASSERT_FALSE(module.isEmpty()) << "the card's module is not listed";
        pactl({QStringLiteral("unload-module"), module});
    } else if (name == "killed") {
        server.kill();
    } else {
        FAIL() << "no such fault: " << name;
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 20000))
        << "the move was never given up";
    // What was on its way to the card at the report: the test card's FIFO holds up to 93 ms
    // (PulseAudio) or 371 ms (PipeWire, which does not count it as played) ahead of the ear.
    QTest::qWait(400);
    const std::int64_t heard_at_report = heard();
    if (resume_later) {
        // Held up for 10 s in all: what it still held of the move must not play now.
        QTest::qWait(3000);
        server.resume();
    }
    QTest::qWait(1500);  // whatever was still queued would play now
    const WavData wav = card.finish();
    const std::int64_t heard_all = driver_pulses(wav);
    const std::int64_t reported = player.pulsesPlayed();
    const std::int64_t at_most = player.pulsesPlayedAtMost();

    std::printf("fault %-10s heard %6lld (at the report %6lld)  reported %6lld..%-6lld of %lld  "
                "failed %d  %s\n",
                fault.name, (long long)heard_all, (long long)heard_at_report, (long long)reported,
                (long long)at_most, (long long)steps, int(player.failed()),
                player.lastError().toStdString().c_str());

    const Count count = server.kind() == QStringLiteral("pipewire") ? Count::bounds : fault.count;
    EXPECT_EQ(player.failed(), fault.failed) << player.lastError().toStdString();
    EXPECT_LT(heard_all, steps) << "the fault came too late to test anything";
    EXPECT_LE(reported, heard_all) << "the position is ahead of the carriage";
    if (count == Count::exact) {
        EXPECT_EQ(reported, at_most);
        EXPECT_LE(heard_all, reported + 2);
    } else {
        // Where the output silenced the stream itself (mute, a turned volume) it cuts a wave
        // anywhere in its period; the step a driver may or may not take from the cut wave is
        // one more than the bound once (seen once in a clean run: 7473 heard, 7472 at most).
        const bool cut_by_output =
            name == "mute" || name == "volume" || name == "volume0";
        EXPECT_LE(heard_all, at_most + (cut_by_output ? 1 : 0)) << "more played than the bound says";
    }
    // Nothing beyond what the sink held at the moment it was given up.
    EXPECT_LE(heard_all - heard_at_report, count == Count::exact ? 2 : at_most - reported);
}

// The server held still for a moment, as a busy machine holds it: longer than the card's
// buffer lasts, the card falls silent in the middle of the move, and the motor stops at
// speed. The gap is shorter than the 50 ms the output once let pass: each is reported,
// the count within the bounds, never as a move that arrived. How long the card stays silent
// depends on the sink (PulseAudio's test card holds 70 to 90 ms, PipeWire's a few: held
// still 20 to 60 ms, it threw away what it should have played meanwhile, up to 319 steps,
// and its answers said little of it), so each hold is the server's own; one of 0 ms is the
// check that a healthy move is not failed.
struct Hold {
    const char* name;
    int pulseaudio_ms;
    int pipewire_ms;
};

class ServerHeldUp : public OwnServerCase<Hold> {};

TEST_P(ServerHeldUp, AGapAtTheCardIsNeverAWholeMove) {
    const Hold& hold = GetParam();
    OwnSoundServer& server = *server_;
    const bool pipewire = server.kind() == QStringLiteral("pipewire");
    const int hold_ms = pipewire ? hold.pipewire_ms : hold.pulseaudio_ms;
    const QString file = dir_.filePath(QStringLiteral("move.wav"));
    const MoveResult move = write_move_file(file, 20.0);
    ASSERT_EQ(move.end, MoveResult::End::written);

    MediaPlayer player;
    player.setFileName(file);
    ASSERT_TRUE(player.hasMedia()) << player.lastError().toStdString();
    // A machine that stands still for a moment (a virtual one does, even idle) stops the
    // test card as well, and PipeWire then drops what its FIFO has no room for: such an
    // attempt says nothing of the program and is played again, up to five times in all.
    constexpr int kAttempts = 5;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        CardRecorder card({}, server.ear_socket());
        ASSERT_TRUE(card.started()) << card.why().toStdString();
        const qsizetype late_before = server.log().count(QStringLiteral("ran late by"));
        player.play();
        ASSERT_EQ(player.state(), State::Playing) << player.lastError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard_so_far(card) > 0; }, 10000))
            << "no step reached the card";
        QTest::qWait(1000);
        if (hold_ms > 0) {
            server.pause();
            std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
            server.resume();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == State::Stopped; }, 20000));
        const WavData wav = card.finish();
        const std::int64_t heard = driver_pulses(wav);
        const double gap_ms = longest_inner_silence_ms(wav);
        const bool card_stopped = server.log().count(QStringLiteral("ran late by")) > late_before;
        std::printf(
            "held up %3d ms (%s): heard %lld of %lld, longest gap at the card %.1f ms, "
            "reported %lld..%lld, failed %d%s  %s\n",
            hold_ms, server.kind().toStdString().c_str(), (long long)heard, (long long)move.pulses,
            gap_ms, (long long)player.pulsesPlayed(), (long long)player.pulsesPlayedAtMost(),
            int(player.failed()), card_stopped ? ", the test card itself ran late" : "",
            player.lastError().toStdString().c_str());
        std::fflush(stdout);
        if (card_stopped) {
            if (attempt == kAttempts)
                std::printf("the test card ran late in all %d attempts: nothing to tell\n", kAttempts);
            continue;
        }
        const bool whole = heard == move.pulses && gap_ms < 2;
        if (!player.failed()) {
            EXPECT_TRUE(whole) << "reported as arrived, but the card heard " << heard << " of "
                               << move.pulses << " steps with a gap of " << gap_ms << " ms";
        } else {
            EXPECT_TRUE(player.lastError().contains(QStringLiteral("stopped playing")))
                << player.lastError().toStdString();
            EXPECT_LE(player.pulsesPlayed(), heard) << "the position is ahead of the carriage";
            // A step the motor may take from the wave the gap cut is within the 2 a count
            // may be short by.
            EXPECT_LE(heard, player.pulsesPlayedAtMost() + 2);
        }
        // Held up for longer than the card's buffer, the move cannot have arrived whole; a
        // healthy one fails only where the card heard a gap (the server stumbled by itself).
        if (hold_ms > 0)
            EXPECT_TRUE(player.failed())
                << "a server held still for " << hold_ms << " ms was not seen";
        else
            // (PipeWire held still throws away what it should have played and may leave no
            // silence: its stall is all the output can go by.)
            EXPECT_TRUE(!player.failed() || gap_ms >= 2 || pipewire)
                << "no gap at the card, yet: " << player.lastError().toStdString();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ServerHeldUp,
                         testing::Values(Hold{"healthy", 0, 0}, Hold{"gap", 125, 40}),
                         [](const testing::TestParamInfo<Hold>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Table, OutputFaults,
    testing::Values(Fault{"stop", 25.0, 600, Count::exact, false},
                    Fault{"mute", 25.0, 600, Count::bounds, true},
                    Fault{"volume", 25.0, 600, Count::bounds, true},
                    Fault{"volume0", 25.0, 600, Count::bounds, true},
                    Fault{"freeze3s", 25.0, 600, Count::exact, true},
                    Fault{"freeze10s", 25.0, 600, Count::bounds, true},
                    Fault{"killed", 25.0, 600, Count::bounds, true},
                    Fault{"removed", 25.0, 600, Count::bounds, true}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kerf::test
