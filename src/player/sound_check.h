// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The sound-path self-test: a short test move of a known number of steps is played on the
// chosen output while an input records it (a line input cabled from the output, or the
// output's monitor); the pulses recorded are counted as a motor driver's input counts them:
// a fall from well above the middle to well below it (a quarter of the loudest sample
// recorded), so that a resampled signal's ripples count for nothing.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace kerf {

struct SoundCheckResult {
    bool ran = false;     // the test move was played and recorded
    bool exact = false;   // every step arrived, and nothing more
    qint64 sent = 0;      // steps in the test move
    qint64 arrived = 0;   // steps counted in the recording, as a motor driver counts them
    int output_rate = 0;  // the output's sample rate; another than 44100 Hz resamples
    QString message;      // for the operator: "1000 of 1000 steps arrived", or what went wrong
};

class SoundCheck : public QObject {
    Q_OBJECT
  public:
    explicit SoundCheck(QObject* parent = nullptr);
    ~SoundCheck() override;

    // Starts the test; finished() follows (also when it cannot run). output and input:
    // device ids (SoundDevice::id, QAudioDevice::id), empty for the system defaults.
    void start(const QString& output, const QString& input, int steps = 1000);
    bool running() const;

  Q_SIGNALS:
    void finished(kerf::SoundCheckResult result);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The same, waiting for the result (runs an event loop; needs a QCoreApplication).
SoundCheckResult run_sound_check(const QString& output, const QString& input, int steps = 1000);

// The operator's sentence for a count; output_rate, when known and not 44100 Hz, adds that
// the sound server resamples the signal.
QString sound_check_message(qint64 arrived, qint64 sent, int output_rate = 0);

// Step pulses in a run of left-channel samples as a motor driver counts them: a fall from
// above +threshold to below -threshold, with the threshold a quarter of the loudest sample.
qint64 driver_pulses(const std::vector<qint16>& left);

}  // namespace kerf

Q_DECLARE_METATYPE(kerf::SoundCheckResult)
