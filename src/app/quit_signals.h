// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The signals that end the program from outside, as a Qt signal on the GUI thread:
// SIGTERM (a logout, a shutdown, kill), SIGINT (Ctrl-C in the terminal it was started
// from) and SIGHUP (that terminal closed). The handler only writes the signal's number
// into a pipe; a socket notifier reads it in the event loop, where the program can end as
// closing its window ends it. A signal ignored when the program started (nohup) stays
// ignored. Each handler acts once: the same signal again ends the program at once, should
// the orderly end hang.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace kerf {

class QuitSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; one object at a time. The earlier handlers come back with
    // its end.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

  Q_SIGNALS:
    void received(int signal);

  private:
    void read_pipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kerf
