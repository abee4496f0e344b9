// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A connection to the sound server (PulseAudio, or PipeWire's PulseAudio service) through
// libpulse, with a main loop on a thread of its own. Every call on the context or its
// streams is made with the lock held; callbacks run on the loop's thread with it held.

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <functional>

namespace kerf::player {

class PulseConnection {
    Q_DECLARE_TR_FUNCTIONS(kerf::player::PulseConnection)

  public:
    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects, or connects anew when an earlier connection was lost (a restarted sound
    // server, say). Empty on success, otherwise why not, for the operator. Lock not held.
    QString connect(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Lock held: the context is connected and ready.
    bool ready() const;
    // Lock held: the library's text for the context's last error.
    QString last_error() const;

    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    void lock() { pa_threaded_mainloop_lock(loop_); }
    void unlock() { pa_threaded_mainloop_unlock(loop_); }

    // Lock held: lets the loop run until done() holds or the time is up; returns done().
    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Lock held: waits for an operation to finish and releases it; false on a timeout or
    // a null operation.
    bool wait(pa_operation* op, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Lock held: drops the connection; the next connect() makes a new one. A server that is
    // held up drops everything of this client when it goes on.
    void disconnect_locked() { drop_context(); }

  private:
    void drop_context();
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

class PulseLock {
  public:
    explicit PulseLock(PulseConnection& c) : c_(c) { c_.lock(); }
    ~PulseLock() { c_.unlock(); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

  private:
    PulseConnection& c_;
};

}  // namespace kerf::player
