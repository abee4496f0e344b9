// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// What reaches the sound card: the test sound server's card is heard at the tests' ear while
// the window runs a whole job, and while a move is stopped. Pulses are counted as a motor
// driver counts them; samples are compared where the server does not resample.

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "image_button.h"
#include "moves_fixture.h"
#include "sound_server.h"
#include "synthesis/wav_reader.h"
#include "tab_control.h"

namespace {

using kerf::WavData;
using kerf::test::CardRecorder;
using kerf::test::Stretch;

// Silence between two moves (the operator cuts before each click).
constexpr std::int64_t kGapFrames = 4410;
// One buffer of the sound server and a little more: how far sound may run on after a stop.
constexpr std::int64_t kServerLatencyFrames = 11025;

WavData frames_of(const WavData& wav, std::int64_t begin, std::int64_t end) {
    WavData part;
    part.channels = wav.channels;
    part.sample_rate = wav.sample_rate;
    part.samples.assign(wav.samples.begin() + begin * wav.channels,
                        wav.samples.begin() + end * wav.channels);
    return part;
}

// Frames from the file's first sound to its last.
Stretch sounding_part(const WavData& file) {
    const auto stretches = kerf::test::sound_stretches(file, file.frames() + 1);
    return stretches.empty() ? Stretch{} : stretches.front();
}

class SoundTest : public MovesTest {
  protected:
    std::unique_ptr<CardRecorder> record() {
        auto recorder = std::make_unique<CardRecorder>(scratch_.filePath(QStringLiteral("card.wav")));
        EXPECT_TRUE(recorder->started()) << recorder->why().toStdString();
        return recorder;
    }
    QTemporaryDir scratch_;
};

TEST_F(SoundTest, AWholeJobSendsExactlyThePulsesOfEveryMoveInOrder) {
    // With "Details": the log names the file each move plays.
    kerf::MainWindow& w = open_moves(
        "saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=2\nstart_x=5\nlog_details=1\n");
    auto recorder = record();
    if (HasFailure()) return;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) QTest::qWait(200);  // the operator cuts: silence between the moves
        click(control<kerf::ImageButton>(w, "startstopbutton"));
        ASSERT_TRUE(wait_for_cut()) << "move " << i + 1 << ": " << control<QLabel>(w, "cutlabel")->text().toStdString();
    }
    click(control<kerf::ImageButton>(w, "startstopbutton"));  // the end of the job
    ASSERT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    const WavData rec = recorder->finish();
    ASSERT_GT(rec.frames(), 0) << recorder->why().toStdString();

    // Each move's whole steps: its target minus the previous one, rounded from the origin
    // (start at 5 mm = 200 steps, passes of a slot 91, 90 and 91 steps apart, the next slot
    // 528 steps on).
    const std::int64_t steps[] = {200, 91, 90, 91, 528, 91, 90, 91};
    // The file each move played, from the log, in order.
    const QString marker = QStringLiteral(" : Playing: ");
    QStringList played;
    for (const QString& line : log_with(marker)) played << line.mid(line.indexOf(marker) + marker.size());
    ASSERT_EQ(played.size(), 8) << played.join(QLatin1Char('\n')).toStdString();
    const auto stretches = kerf::test::sound_stretches(rec, kGapFrames);
    ASSERT_EQ(stretches.size(), 8u) << "one stretch of sound per move, nothing else";
    const bool exact = kerf::test::samples_comparable();
    // These moves cruise at 19 kHz, the fastest a resampler (PipeWire at 48000 Hz) lets
    // through whole: counted as a driver does on both servers, sample for sample where
    // nothing resamples.
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1) + ": " + played[int(i)].toStdString());
        const WavData file = kerf::read_wav(played[int(i)].toStdString());
        const Stretch in_file = sounding_part(file);
        const WavData heard = frames_of(rec, stretches[i].begin, stretches[i].end);
        EXPECT_EQ(kerf::count_pulses(file), steps[i]);
        EXPECT_EQ(kerf::test::driver_pulses(heard), steps[i]);
        if (!exact) continue;
        EXPECT_EQ(kerf::count_pulses(heard), steps[i]);
        EXPECT_EQ(heard.frames(), in_file.end - in_file.begin) << "samples lost or added";
        EXPECT_TRUE(kerf::is_antiphase(heard));
    }
    // Moves of equal steps shared a file; the two fill counts had one each.
    EXPECT_EQ(played.mid(1, 3),
              QStringList({cache("Fillcut.wav"), cache("Fillcut-2.wav"), cache("Fillcut.wav")}));
    EXPECT_EQ(played.mid(5, 3), played.mid(1, 3));
}

TEST_F(SoundTest, NothingSoundsAfterStop) {
    // About two seconds of signal.
    kerf::MainWindow& w = open_moves("distance=100\nmaxfreq=2000\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    auto recorder = record();
    if (HasFailure()) return;
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return w.job().player().duration() > 0 && w.job().player().currentTime() > w.job().player().duration() / 3;
        },
        30000));
    const qint64 before = w.job().player().currentTime();
    click(control<kerf::ImageButton>(w, "Homequit"));
    EXPECT_EQ(w.job().player().state(), kerf::MediaPlayer::State::Stopped);
    const qint64 at = w.job().player().currentTime();
    QTest::qWait(500);  // a tick of the timers and more: nothing starts again
    const WavData rec = recorder->finish();
    ASSERT_GT(rec.frames(), 0) << recorder->why().toStdString();

    const WavData file = kerf::read_wav(cache("Home.wav").toStdString());
    const auto stretches = kerf::test::sound_stretches(rec, kGapFrames);
    ASSERT_EQ(stretches.size(), 1u) << "sound after the stop";
    const std::int64_t heard = stretches[0].end - stretches[0].begin;
    EXPECT_LE(heard, at + kServerLatencyFrames) << "sound ran on after Stop";
    EXPECT_GE(heard, before - kServerLatencyFrames);
    const WavData part = frames_of(rec, stretches[0].begin, stretches[0].end);
    const std::int64_t pulses_heard = kerf::test::driver_pulses(part);
    EXPECT_LT(pulses_heard, kerf::count_pulses(file));
    if (kerf::test::samples_comparable()) {
        EXPECT_TRUE(kerf::is_antiphase(part));
    }

    // Where the carriage is: the steps that reached the output, as the card played them
    // (within the sound server's latency, at most 2000 steps a second).
    const std::int64_t played = w.job().carriage_steps();
    EXPECT_NEAR(double(played), double(pulses_heard), 2000.0 * kServerLatencyFrames / 44100);
    // The count, or (where the server did not say how far the move got) the bounds that hold
    // it, starting with the steps the position counts.
    const QString said = control<QLabel>(w, "cutlabel")->text();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Movement stopped by user. ")) &&
                (said.contains(QStringLiteral("Stopped after %1 of 4000 steps: ").arg(played)) ||
                 said.contains(QStringLiteral("stopped after between %1 and ").arg(played))))
        << said.toStdString();
}

}  // namespace
