// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A sound server of a test's own: pulseaudio with a null sink kerf_null, reached through
// a socket in a temporary folder, so that a test can kill it while a move plays.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kerf::test {

class OwnSoundServer {
  public:
    OwnSoundServer();
    ~OwnSoundServer();
    OwnSoundServer(const OwnSoundServer&) = delete;
    OwnSoundServer& operator=(const OwnSoundServer&) = delete;

    QString socket() const;
    // The value for PULSE_SERVER.
    QString server() const;
    // Whether the server answers pactl yet.
    bool answers() const;
    void kill();
    // Holds the server still (SIGSTOP), as a machine too busy to run it would, and lets it
    // go on (SIGCONT).
    void pause();
    void resume();
    // The server's process, for a test that signals it from another thread.
    qint64 pid() const { return process_.processId(); }
    // Kills the server and starts a new one at the same address.
    void restart();
    // What the server wrote to its log so far.
    QString log() const;

  private:
    void start();
    QTemporaryDir dir_;
    QProcess process_;
};

}  // namespace kerf::test
