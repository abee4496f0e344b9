// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// kerfplanner-signal --play through the test sound server: its card is heard at the tests'
// ear while the tool plays. scripts/test starts the server; without one these tests are
// skipped.

#include <gtest/gtest.h>

#include <signal.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <regex>
#include <thread>

#include "own_sound_server.h"
#include "process.h"
#include "sound_server.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

using namespace std::chrono_literals;
using test::run_signal_tool;

constexpr std::int64_t kGapFrames = 4410;
constexpr std::int64_t kServerLatencyFrames = 11025;  // 250 ms

WavData frames_of(const WavData& wav, std::int64_t begin, std::int64_t end) {
    WavData part;
    part.channels = wav.channels;
    part.sample_rate = wav.sample_rate;
    part.samples.assign(wav.samples.begin() + begin * wav.channels,
                        wav.samples.begin() + end * wav.channels);
    return part;
}

class PlayTool : public testing::Test {
  protected:
    void SetUp() override {
        KERF_NEED_SOUND_SERVER();
        ASSERT_TRUE(dir_.isValid());
    }
    // Writes a move with the tool: 40 steps per millimetre.
    std::string make_move(double mm, int max_freq) {
        const std::string file = path("move.wav");
        const auto run =
            run_signal_tool({"--distance", std::to_string(mm), "--output", file, "--min-freq",
                             "1000", "--max-freq", std::to_string(max_freq), "--ramp-time", "0.01",
                             "--steps-rev", "200", "--mm-rev", "5"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return file;
    }
    std::string path(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }
    QTemporaryDir dir_;
};

// "played pulses=<n> frames=<n>"
bool parse_played(const std::string& out, std::int64_t& pulses, std::int64_t& frames) {
    std::smatch m;
    if (!std::regex_match(out, m, std::regex(R"(played pulses=(\d+) frames=(\d+)\n)")))
        return false;
    pulses = std::stoll(m[1]);
    frames = std::stoll(m[2]);
    return true;
}

// "stopped after <n> of <total> steps (<n> of <total> frames)" in text.
bool parse_stopped(const std::string& text, std::int64_t total_pulses, std::int64_t total_frames,
                   std::int64_t& pulses, std::int64_t& frames) {
    std::smatch m;
    const std::regex line("stopped after (\\d+) of " + std::to_string(total_pulses) +
                          " steps \\((\\d+) of " + std::to_string(total_frames) + " frames\\)\n");
    if (!std::regex_search(text, m, line)) return false;
    pulses = std::stoll(m[1]);
    frames = std::stoll(m[2]);
    return true;
}

TEST_F(PlayTool, PlaysEveryPulseAndSaysSo) {
    // 19 kHz: the fastest cruise a resampler (PipeWire at 48000 Hz) lets through whole.
    const std::string file = make_move(20, 19000);
    const WavData wav = read_wav(file);
    ASSERT_EQ(count_pulses(wav), 800);
    test::CardRecorder recorder(QString::fromStdString(path("card.wav")));
    ASSERT_TRUE(recorder.started()) << recorder.why().toStdString();

    const auto run = run_signal_tool({"--play", file});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::int64_t pulses = 0, frames = 0;
    ASSERT_TRUE(parse_played(run.out, pulses, frames)) << run.out;
    EXPECT_EQ(pulses, 800);
    EXPECT_EQ(frames, wav.frames());

    const WavData rec = recorder.finish();
    const auto stretches = test::sound_stretches(rec, kGapFrames);
    ASSERT_EQ(stretches.size(), 1u);
    const WavData heard = frames_of(rec, stretches[0].begin, stretches[0].end);
    EXPECT_EQ(test::driver_pulses(heard), 800);
    if (test::samples_comparable()) {
        EXPECT_EQ(count_pulses(heard), 800);
        EXPECT_TRUE(is_antiphase(heard));
    }
}

TEST_F(PlayTool, CtrlCSilencesAtOnce) {
    // About two seconds of signal, interrupted in the middle.
    const std::string file = make_move(100, 2000);
    const WavData wav = read_wav(file);
    test::CardRecorder recorder(QString::fromStdString(path("card.wav")));
    ASSERT_TRUE(recorder.started()) << recorder.why().toStdString();

    const auto run = run_signal_tool({"--play", file}, 1500ms);
    EXPECT_EQ(run.exit_status, 130) << run.err;
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    // Nothing on standard output reads as a file played; standard error says how far it got.
    EXPECT_EQ(run.out, "");
    std::int64_t pulses = 0, frames = 0;
    ASSERT_TRUE(parse_stopped(run.err, count_pulses(wav), wav.frames(), pulses, frames)) << run.err;
    EXPECT_LT(pulses, count_pulses(wav));
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, wav.frames());

    const WavData rec = recorder.finish();
    const auto stretches = test::sound_stretches(rec, kGapFrames);
    ASSERT_LE(stretches.size(), 1u);
    const std::int64_t heard = stretches.empty() ? 0 : stretches[0].end - stretches[0].begin;
    EXPECT_LE(heard, frames + kServerLatencyFrames) << "sound ran on after Ctrl-C";
    if (!stretches.empty()) {
        const WavData part = frames_of(rec, stretches[0].begin, stretches[0].end);
        EXPECT_LT(test::driver_pulses(part), count_pulses(wav));
        if (test::samples_comparable()) {
            EXPECT_TRUE(is_antiphase(part));
        }
    }
}

// The sound server lost or held still in the middle of a file: the tool fails, prints nothing
// on standard output (a script must not read success there) and says how far it got.
TEST(PlayToolOutputLost, FailsWithoutASuccessLine) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath(QStringLiteral("move.wav")).toStdString();
    // About two seconds of signal.
    ASSERT_EQ(run_signal_tool({"--distance", "100", "--output", file, "--min-freq", "1000",
                               "--max-freq", "2000", "--ramp-time", "0.01", "--steps-rev", "200",
                               "--mm-rev", "5"})
                  .exit_status,
              0);
    const WavData wav = read_wav(file);
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"server killed", SIGKILL}, {"server held still", SIGSTOP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::OwnSoundServer server;
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000));
        const pid_t pid = server.pid();
        std::thread fault([pid, signal = c.signal] {
            std::this_thread::sleep_for(700ms);
            ::kill(-pid, signal);  // the server's whole group (PipeWire is several processes)
        });
        const auto run = test::run_program(KERF_SIGNAL_TOOL, {"--play", file},
                                           {"PULSE_SERVER=" + server.server().toStdString()});
        fault.join();
        server.resume();
        EXPECT_EQ(run.exit_status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("playback failed"), std::string::npos) << run.err;
        std::int64_t pulses = 0, frames = 0;
        EXPECT_TRUE(parse_stopped(run.err, count_pulses(wav), wav.frames(), pulses, frames))
            << run.err;
        // (How far it got is the output's word: a server held still may have taken all
        // but the last frame.)
        EXPECT_LE(pulses, count_pulses(wav));
        EXPECT_LT(frames, wav.frames());
    }
}

}  // namespace
}  // namespace kerf
