// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The test sound server (scripts/test-sound-server): hearing what its default sink kerf_card
// plays at the tests' ear, a sound card's stand-in that drains the sink at a card's pace;
// recording the null sink kerf_null through its monitor, where a test needs a monitor; and
// finding and counting the signals in a recording.

#include <QProcess>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "synthesis/wav_reader.h"

namespace kerf::test {

// Why the test sound server cannot be used, or empty when it answers with kerf_card as its
// default sink and its ear listens.
QString sound_server_problem();

// The folder of the test sound server named by PULSE_SERVER (unix:<folder>/native).
QString sound_server_dir();
// The socket of the ear of the server whose folder is given (default: the test server's).
QString ear_socket(const QString& server_dir = sound_server_dir());

// Whether the server whose folder is given hands the card the samples it was given as they
// are: empty when it does, or why not (it resamples, or nobody measured it). The server's
// script measures it when it starts (a probe played to the card, compared sample for sample).
// Tests compare samples only where this is empty; they count pulses everywhere.
QString card_not_exact(const QString& server_dir = sound_server_dir());
// Whether a test may compare the card's samples with the file's: true when the server hands
// them over unchanged; otherwise the test's output says that and why, and it is false (the
// test leaves out its comparison of samples and checks the rest).
bool samples_comparable(const QString& server_dir = sound_server_dir());

// The run needs the test sound server (KERF_SOUND_REQUIRED=1, as scripts/test sets): a
// server that is missing or died during the run fails the tests that need it instead of
// letting them pass as skipped.
bool sound_server_required();

// Skips the calling test when the test sound server cannot be used, or fails it when the
// run needs the server.
#define KERF_NEED_SOUND_SERVER()                                                      \
    do {                                                                              \
        if (const QString why_ = ::kerf::test::sound_server_problem(); !why_.isEmpty()) { \
            if (::kerf::test::sound_server_required()) FAIL() << why_.toStdString();  \
            GTEST_SKIP() << why_.toStdString();                                       \
        }                                                                             \
    } while (false)

// Hears what the card plays: a listener at the tests' ear from its construction until
// finish(). Every frame the card played in that time is in the recording, in order, as the
// card played it (silence where the sink had nothing for the card).
class CardRecorder {
  public:
    // path: where finish() also writes the recording as a WAV file (empty: nowhere).
    explicit CardRecorder(const QString& path = {}, const QString& socket = ear_socket());
    ~CardRecorder();
    CardRecorder(const CardRecorder&) = delete;
    CardRecorder& operator=(const CardRecorder&) = delete;

    // Waits until frames arrive; false (with why()) when the ear does not answer.
    bool started();
    // Lets the card play what the sink still holds (settle_ms), stops listening and returns
    // the recording.
    WavData finish(int settle_ms = 500);
    QString why() const { return why_; }

    // While it listens: the frames heard so far, and their left channel from a frame on.
    std::int64_t frames() const;
    std::vector<std::int16_t> left_from(std::int64_t frame) const;
    // When the card played frame f, on the steady clock: the ear hands out each frame as the
    // card plays it, so no later than its arrival less the frames heard after it.
    std::chrono::steady_clock::time_point time_of(std::int64_t frame) const;

  private:
    void run();
    QString path_;
    QString why_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;  // interleaved, two channels
    bool timed_ = false;
    std::chrono::steady_clock::time_point origin_;  // when frame 0 played
};

// A step driver's input threshold for driver_pulses: far inside the signal's amplitude
// (30000), far above anything a resampler's ringing leaves in the silence.
constexpr int kDriverThreshold = 4000;

// Step pulses as a motor driver's input counts them, on the left channel: one for every fall
// from above +threshold to below -threshold (a rise above +threshold arms it, the next
// fall below -threshold counts). Unlike the program's own rule (any fall after a rise), it
// counts a resampled signal's pulses right: a resampler's ripples stay inside the threshold.
// The driver sees the card's output, the samples as its filter joins them, not the samples
// alone: near half the sample rate (a fast cruise) a period's samples may all miss the
// threshold while the wave between them swings through it. The count is taken on the wave
// rebuilt at four points a sample (band-limited interpolation), which at lower frequencies
// counts exactly as the samples do.
std::int64_t driver_pulses(const WavData& wav, int threshold = kDriverThreshold);

// The longest stretch of near silence between the recording's first and last loud sample:
// a gap the card played in the middle of the move, in ms.
double longest_inner_silence_ms(const WavData& wav);

// The same, fed sample by sample (for recordings counted as they arrive). A sample is
// counted kDelay samples after it was added (the interpolation looks that far ahead);
// finish() counts the rest, as if silence followed.
class DriverCounter {
  public:
    static constexpr int kHalfTaps = 24;
    static constexpr int kDelay = kHalfTaps;
    static constexpr int kPhases = 4;

    DriverCounter();
    void add(std::int16_t left);
    void finish();

    int threshold = kDriverThreshold;
    std::int64_t count = 0;

  private:
    void step(double level);
    bool armed_ = false;
    double history_[2 * kHalfTaps] = {};
    int at_ = 0;       // where the next sample goes
    int nonzero_ = 0;  // nonzero samples in the history
};

// Records kerf_null's monitor with parecord for as long as it lives: for what records a
// monitor itself, as the self-test does. What the card plays is heard by a CardRecorder.
class MonitorRecorder {
  public:
    // latency_ms: the recorder's fragment latency, which also sets the sink's (a null sink's).
    MonitorRecorder(const QString& path, int latency_ms,
                    const QString& device = QStringLiteral("kerf_null.monitor"));
    ~MonitorRecorder();
    // Waits until samples arrive; false (with why()) when the recorder did not start.
    bool started();
    // Lets the sink's last samples through, stops the recorder and reads the recording.
    WavData finish();
    QString why() const { return why_; }

  private:
    QString path_;
    int latency_ms_;
    QString device_;
    QProcess process_;
    QString why_;
};

// One stretch of sound in a recording: frames [begin, end) of it.
struct Stretch {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

// The stretches of sound, separated by at least min_gap silent frames.
std::vector<Stretch> sound_stretches(const WavData& wav, std::int64_t min_gap);

// Left-channel samples of frames [begin, end).
std::vector<std::int16_t> left_channel(const WavData& wav, std::int64_t begin, std::int64_t end);

}  // namespace kerf::test
