// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The player's output stream: one playback stream on a chosen sink that stays open and
// carries silence between moves, so that a move's first frame enters a stream that is
// already running. The stream is fed from the sound connection's own thread, so a busy
// window cannot starve it, and its frames are numbered from its opening.
//
// How far a move got is only ever what the sound server confirmed: the frames it has taken
// from the stream, less what the sink still holds, from a timing answer of the server. A
// move that ends early (stopped, failed, the output changed under it) is corked and flushed
// at once, so nothing queued plays later; the server's next answers then say exactly how
// many frames it took. When the server cannot answer (gone, frozen), the position is known
// only between bounds, and Progress says so.
//
// While the stream is open, the output is watched (libpulse's subscription to sink and
// sink-input events): a mute, a volume change, a removal or a suspension during a move ends
// it as failed.
//
// Owner's thread only (the calls take the connection's lock themselves).

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "pulse_connection.h"
#include "stream_feed.h"

struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct pa_sink_info;
struct pa_sink_input_info;
struct pa_server_info;
struct timeval;

namespace kerf::player {

// How far a move got.
struct Progress {
    qint64 played = 0;      // frames of the signal the sink has surely played
    qint64 played_max = 0;  // at most this many; equal to played when known exactly
    bool ended = false;     // played to the end, failed, or stopped
    bool failed = false;    // ended before its end without a stop
    QString error;          // why it failed, for the operator
    // The stream frame up to which the sink had played by the server's last answer (it may
    // lie before the move's first frame): while it moves on, the output is alive.
    qint64 server_clock = -1;
    bool exact() const { return played == played_max; }
};

// What the watch knows of the output the stream plays on.
struct OutputLevel {
    bool known = false;       // the server has told
    bool present = true;      // the sink is there
    bool muted = false;       // the sink or the stream is muted
    int volume_percent = -1;  // the sink's volume times the stream's (loudest channel)
    bool suspended = false;
    int rate = 0;  // the sink's sample rate; another than the signal's resamples it
};

class PulseOutput {
    Q_DECLARE_TR_FUNCTIONS(kerf::player::PulseOutput)

  public:
    // wake runs on the sound thread when something happened that the owner should look at
    // (a failure, a timing answer after the end or a stop); it must only post to the
    // owner's thread.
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
    // Closes the stream and the connection to the server: a server that is held up drops
    // the stream, and what was still queued in it, when it goes on.
    void disconnect();

    // The output's mute state and volume as last told (known only while open).
    OutputLevel level();

    // Plays the signal (interleaved 16-bit stereo frames) from the next frame the stream
    // takes; volume scales the samples (1.0: unchanged). Open first.
    void start(QByteArray signal, double volume);
    Progress progress();
    // Ends the move now: no further frame of it is handed over, and the server is told to
    // drop what it still holds of it (cork and flush). Returns at once; progress() reports
    // the end once the server's answers say how far it got (or the owner gives up waiting).
    // error empty: the operator's stop, otherwise the move failed for that reason.
    void end_early(const QString& error);
    // Silences the output at once: ends the move early and waits (up to timeout) for the
    // server to say how far it got, then closes the stream. Returns how far the move got.
    Progress stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
    void set_volume(double volume);
    // Frames of the move handed to the server and not yet confirmed played: how far the
    // stream is fed ahead of the sink (for the benchmarks).
    qint64 queued_ahead();

    // For tests: the feeder's next turn holds the sound thread for this long and hands
    // over nothing, so the stream runs dry.
    void hold_feeder(std::chrono::milliseconds time) { hold_ms_ = int(time.count()); }

  private:
    static void on_write(pa_stream* s, size_t bytes, void* self);
    static void on_underflow(pa_stream* s, void* self);
    static void on_state(pa_stream* s, void* self);
    static void on_tick(pa_mainloop_api* api, pa_time_event* e, const timeval* t, void* self);
    static void on_timing(pa_stream* s, int success, void* self);
    static void on_final_timing(pa_stream* s, int success, void* self);
    static void on_settle(pa_mainloop_api* api, pa_time_event* e, const timeval* t, void* self);
    static void on_event(pa_context* c, pa_subscription_event_type_t type, std::uint32_t index,
                         void* self);
    static void on_sink(pa_context* c, const pa_sink_info* i, int eol, void* self);
    static void on_input(pa_context* c, const pa_sink_input_info* i, int eol, void* self);
    static void on_input_again(pa_mainloop_api* api, pa_time_event* e, const timeval* t,
                               void* self);
    static void on_input_confirmed(pa_context* c, const pa_sink_input_info* i, int eol, void* self);
    void take_input_level_locked(const pa_sink_input_info* i);
    static void on_server(pa_context* c, const pa_server_info* i, void* self);

    // Asks the server where the stream's playback stands (one question at a time).
    void ask_timing_locked();
    // The stream frame up to which the sink has played, by the server's last answer, or -1.
    qint64 server_played_locked() const;
    // Takes the server's last answer into confirmed_.
    void take_timing_locked();
    // Fails the move when the server took fewer of its frames than the time since it began
    // asks for (beyond what the sink buffers): the card ran dry in the middle of it.
    void check_pace_locked();
    // A gap at the card; played_out: the move's end has played all the same.
    void fail_gap_locked(qint64 gap_ms, bool played_out);
    // Hands the next bytes of the stream (signal or silence) to the server.
    void write_locked(qint64 bytes);
    // Keeps the move's frames queued ahead of the sink.
    void top_up_locked();
    void close_locked();
    void fail_locked(const QString& error);
    // exact: the server's count of the frames it took is the count of what played; not so
    // when the output itself silenced some of them (muted, turned) or on PipeWire, whose
    // count runs a little ahead and may include what it then drops.
    void end_early_locked(const QString& error, bool exact = true);
    void ask_levels_locked();
    void judge_level_locked();
    Progress progress_locked();
    // A move is under way: given, not ended early, not confirmed played to its end.
    bool moving_locked() const {
        return feed_.active() && !ending_ && !(feed_.handed_all() && confirmed_ >= move_frames_);
    }

    std::function<void()> wake_;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    pa_time_event* tick_ = nullptr;
    pa_time_event* settle_ = nullptr;
    pa_time_event* input_again_ = nullptr;  // a changed level of the stream, asked once more
    QString device_;
    QString label_;
    StreamFeed feed_;
    bool failed_ = false;  // the stream failed; a move in it is over
    QString failure_;      // why the move failed, or empty
    bool timing_asked_ = false;

    // The move.
    qint64 move_frames_ = 0;    // frames of its signal
    qint64 move_start_ = -1;    // the stream frame of its first frame, once handed over
    qint64 confirmed_ = 0;      // frames of it the server confirmed played
    bool ending_ = false;       // ended early: corked and flushed, waiting for the count
    qint64 handed_at_end_ = 0;  // frames of it handed over when it was ended early
    bool final_known_ = false;  // the server said how many frames it took in all
    qint64 final_ = 0;
    bool final_exact_ = true;  // final_ is what played, not only the most that can have
    qint64 lower_at_end_ = 0;  // what surely played, when final_ is only the most
    bool pipewire_ = false;    // the server is PipeWire's PulseAudio service
    int final_answers_ = 0;
    // The server's time and read index when it first had taken a frame of the move: from
    // then on it takes the stream at the card's pace, and a shortfall is a gap at the card.
    bool pace_known_ = false;
    qint64 pace_us_ = 0;
    qint64 pace_taken_ = 0;
    qint64 pace_buffered_ = 0;  // what the sink held then, in frames
    bool played_out_ = false;   // an answer without a gap said the card played the move's end
    // The server's time of the first answer that showed the pace short by a gap, or -1:
    // a gap counts once an answer at least kGapConfirmUs later still shows it.
    qint64 gap_seen_us_ = -1;
    qint64 pending_gap_ms_ = 0;  // the largest gap those answers showed
    // The shortfall of a healthy answer, as it has been of late (frames): the card's clock
    // may run a little slower than the server's and the answers scatter, so a gap is a
    // shortfall beyond this, not beyond the first answer's.
    qint64 pace_usual_ = 0;
    qint64 pace_last_us_ = 0;  // the time of the last answer looked at

    // The output.
    std::uint32_t sink_index_ = std::uint32_t(-1);
    std::uint32_t input_index_ = std::uint32_t(-1);
    QString sink_name_;
    QString default_sink_;  // the server's default output when the stream opened
    int sink_percent_ = -1;
    int input_percent_ = 100;
    bool sink_muted_ = false;
    bool input_muted_ = false;
    bool sink_present_ = true;
    bool sink_suspended_ = false;
    int sink_rate_ = 0;
    bool level_known_ = false;
    OutputLevel level_at_start_;

    std::atomic<int> hold_ms_{0};
};

}  // namespace kerf::player
