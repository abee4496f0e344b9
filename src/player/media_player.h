// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The window's media player: plays one step-signal WAV file at a time, sample for sample,
// on the chosen sound output (or the system default), and reports its duration, position
// and state.
//
// The output stream stays open between moves and carries silence, so a move's first frame
// enters a stream that is already running: it opens with the first move (or openOutput()),
// and closes after idleTimeout() without a move, on closeOutput() and with the player. The
// end of a move is reported as soon as the sound server says the sink has played its last
// frame. When the sound server was lost, the next move connects anew.
//
// Main thread only. The file is read into memory when it is loaded (and closed at once);
// the stream is fed from the sound connection's own thread, so a busy window cannot starve
// it. stateChanged is emitted when playback starts and when it stops: at its end, on a
// failure, on stop() or clear().

#include <QObject>
#include <QString>
#include <memory>

namespace kerf {

class MediaPlayer : public QObject {
    Q_OBJECT
  public:
    enum class State { Stopped, Playing };

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Unloads any media (stops first); releases the file so it can be rewritten or deleted.
    void clear();
    // Loads a file; on failure the player has no media and lastError() says why.
    void setFileName(const QString& path);
    QString fileName() const;
    bool hasMedia() const;

    // Duration and current time in frames of the loaded signal (0 without media);
    // currentTime() == duration() once the last frame has been played. While Playing,
    // currentTime() stays below a non-zero duration(); the end comes with the state Stopped.
    // After stop() or a failure, currentTime() is the number of frames the sound server
    // confirmed it took of the move (it played them, or will within the sink's buffer);
    // nothing after them plays. When the server could not say (it is gone or does not
    // answer), currentTime() is the frames it had confirmed before, and playedAtMost() the
    // most it can have taken; otherwise the two are equal.
    qint64 duration() const;
    qint64 currentTime() const;
    qint64 playedAtMost() const;
    // Step pulses in the signal's first currentTime() (playedAtMost()) frames: a pulse counts
    // once its fall has ended, so a pulse cut in two is never counted as played.
    qint64 pulsesPlayed() const;
    qint64 pulsesPlayedAtMost() const;
    State state() const;

    // Plays the loaded signal from its start. When the output cannot be opened (no sound
    // server, the chosen output missing), the state stays Stopped, failed() is true and
    // lastError() says why. Without media it does nothing but set lastError().
    void play();
    // Silences the output at once (not a drain); currentTime() keeps the position reached.
    void stop();
    // 0.0 to 1.0; 1.0, the default, passes every sample unchanged.
    void setVolume(double volume);

    // True when the last playback ended before the end of its file without stop()
    // (a sound device lost mid-move, an underrun, say); lastError() then says what
    // happened, with currentTime() < duration() and the state Stopped. Cleared by play()
    // and clear(). lastError() also says why a file was not loaded.
    bool failed() const;
    QString lastError() const;

    // The sound output: the sound server's name of a sink (QAudioDevice::id() of an output
    // in QMediaDevices::audioOutputs()), or empty for the system default. description names
    // it in messages. A chosen output that is missing fails the move with a message naming
    // it; the player never plays on another output instead. Takes effect with the next move
    // (an open stream on another output is closed).
    void setOutputDevice(const QString& id, const QString& description = {});
    QString outputDevice() const;
    // Opens the output stream now (it opens with the first move otherwise), so the first
    // move starts at once too. Empty on success, otherwise why not (also in lastError()).
    QString openOutput();
    void closeOutput();
    bool isOutputOpen() const;
    // Why a move may not start on the open output as the server last told of it (muted, at
    // 0 %, gone), or empty. Empty too when the output is not open: nothing known.
    QString outputRefusal() const;
    // A warning for a volume below 100 % on the open output, or empty.
    QString outputWarning() const;
    // The open output's state is known (the server has told it).
    bool outputLevelKnown() const;
    // The open output's sample rate (0 when not known): another than the step signal's
    // 44100 Hz means the sound server resamples the signal on its way to the card.
    int outputRate() const;
    // The output closes after this long without a move; default five minutes.
    void setIdleTimeout(int ms);
    int idleTimeout() const;

  Q_SIGNALS:
    void stateChanged(kerf::MediaPlayer::State state);

  private:
    void poll();
    void finish(bool failed, const QString& error, qint64 played, qint64 played_max);
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace kerf
