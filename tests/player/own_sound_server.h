// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A sound server of a test's own, reached through a socket in a temporary folder, so that a
// test can kill it or hold it still while a move plays. It is the test server's kind
// (KERF_SOUND_SERVER: pulseaudio, the default, or pipewire; scripts/test-sound-server
// --exec sets it up) with the same sinks: kerf_card, its default, drained by an ear of its
// own at a card's pace (ear_socket() for a CardRecorder), and the null sink kerf_null. The
// ear outlives the server: while the server is gone or held still the card plays silence.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kerf::test {

class OwnSoundServer {
  public:
    // Starts the server and waits (up to 20 s) until it answers with kerf_card as its
    // default sink; answers() tells whether it did.
    OwnSoundServer();
    ~OwnSoundServer();
    OwnSoundServer(const OwnSoundServer&) = delete;
    OwnSoundServer& operator=(const OwnSoundServer&) = delete;

    // pulseaudio or pipewire.
    QString kind() const { return kind_; }
    QString socket() const;
    // The value for PULSE_SERVER.
    QString server() const;
    // The socket of the server's ear: CardRecorder(path, ear_socket()) hears its card.
    QString ear_socket() const;
    // Empty when the server hands the card the samples it was given as they are; otherwise
    // why not (measured with a probe on the first call).
    QString card_not_exact();
    // Whether the server answers pactl yet.
    bool answers() const;
    void kill();
    // Holds the server still (SIGSTOP, the whole of it: PipeWire's daemons too), as a
    // machine too busy to run it would, and lets it go on (SIGCONT).
    void pause();
    void resume();
    // The server's process, for a test that signals it from another thread.
    qint64 pid() const { return process_.processId(); }
    // Kills the server and starts a new one at the same address.
    void restart();
    // What the server and its ear wrote to their logs so far.
    QString log() const;
    // Whether the card's sink thread runs at real-time priority, as a real card's does (where
    // this user may raise it).
    bool card_realtime() const { return card_realtime_; }

  private:
    void start();
    void start_ear();
    void raise_card();
    QTemporaryDir dir_;
    QString kind_;
    QProcess process_;
    QProcess ear_;
    bool probed_ = false;
    bool card_realtime_ = false;
};

}  // namespace kerf::test
