// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The player's output stream: one playback stream on a chosen sink that stays open and
// carries silence between moves, so that a move's first frame enters a stream that is
// already running. The stream is fed from the sound connection's own thread, so a busy
// window cannot starve it, and its frames are numbered from its opening: the sound
// server's play position says how much of a move the sink has played.
//
// Owner's thread only (the calls take the connection's lock themselves).

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

#include "pulse_connection.h"
#include "stream_feed.h"

struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace kerf::player {

// How far a move got.
struct Progress {
    qint64 played = 0;    // frames of the signal the sink has played
    bool ended = false;   // played to the end, failed, or stopped
    bool failed = false;  // ended before its end without a stop
    QString error;        // why it failed, for the operator
};

class PulseOutput {
    Q_DECLARE_TR_FUNCTIONS(kerf::player::PulseOutput)

  public:
    // wake runs on the sound thread when something happened that the owner should look at
    // (a failure); it must only post to the owner's thread.
    explicit PulseOutput(std::function<void()> wake = {});
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Opens the stream on the sink named device (empty: the sound server's default output),
    // carrying silence; label names the device in messages. Reconnects to a sound server
    // that was lost. Returns why it could not be opened, or empty. Never plays on any other
    // sink than the one asked for, and a stream whose sink goes away fails, never moves.
    QString open(const QString& device, const QString& label);
    // Open and not failed.
    bool is_open();
    QString device() const { return device_; }
    // Closes the stream; a move in it is cut short.
    void close();

    // Plays the signal (interleaved 16-bit stereo frames) from the next frame the stream
    // takes; volume scales the samples (1.0: unchanged). Open first.
    void start(QByteArray signal, double volume);
    Progress progress();
    // Silences the output at once: the frames still queued are dropped with the stream,
    // which is closed. Returns how far the move got.
    Progress stop();
    void set_volume(double volume);

    // For tests: the feeder's next turn holds the sound thread for this long and hands
    // over nothing, so the stream runs dry.
    void hold_feeder(std::chrono::milliseconds time) { hold_ms_ = int(time.count()); }

  private:
    static void on_write(pa_stream* s, size_t bytes, void* self);
    static void on_underflow(pa_stream* s, void* self);
    static void on_state(pa_stream* s, void* self);
    static void on_top_up(pa_mainloop_api* api, pa_time_event* e, const timeval* t, void* self);
    static void on_timing(pa_stream* s, int success, void* self);
    // Asks the server where the stream's playback stands (one question at a time).
    void ask_timing_locked();
    // The stream frame up to which the sink has played, by the server's last answer.
    qint64 server_played_locked() const;
    // Hands the next bytes of the stream (signal or silence) to the server.
    void write_locked(qint64 bytes);
    void close_locked();
    void fail_locked(const QString& error);
    Progress progress_locked();

    std::function<void()> wake_;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    pa_time_event* top_up_ = nullptr;
    QString device_;
    QString label_;
    StreamFeed feed_;
    bool failed_ = false;  // the stream failed; a move in it is over
    QString failure_;      // why, when a move was cut short by it
    qint64 last_played_ = 0;
    bool timing_asked_ = false;
    std::atomic<int> hold_ms_{0};
};

}  // namespace kerf::player
