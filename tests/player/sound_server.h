// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The test sound server: recording what the player sends to the null sink kerf_null
// through its monitor, and finding the signals in the recording.

#include <QProcess>
#include <QString>
#include <cstdint>
#include <vector>

#include "synthesis/wav_reader.h"

namespace kerf::test {

// Why the test sound server cannot be used, or empty when it answers with kerf_null as
// its default sink.
QString sound_server_problem();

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

// Records kerf_null's monitor with parecord for as long as it lives.
class MonitorRecorder {
  public:
    // latency_ms: the recorder's fragment latency, which also sets the sink's.
    MonitorRecorder(const QString& path, int latency_ms);
    ~MonitorRecorder();
    // Waits until samples arrive; false (with why()) when the recorder did not start.
    bool started();
    // Lets the sink's last samples through, stops the recorder and reads the recording.
    WavData finish();
    QString why() const { return why_; }

  private:
    QString path_;
    int latency_ms_;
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
