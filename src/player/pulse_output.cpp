// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "pulse_output.h"

#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <thread>

#include "step_signal_file.h"

namespace kerf::player {
namespace {

constexpr qint64 bytes_of_ms(qint64 ms) { return kSampleRate * kBytesPerFrame * ms / 1000; }

// The stream's target length: the silence queued ahead of a move's first frame, so about
// the wait from play() to the first step. Between moves the sound server asks for more as
// it plays; running dry then is harmless.
constexpr auto kTargetBytes = std::uint32_t(bytes_of_ms(40));
constexpr auto kRequestBytes = std::uint32_t(bytes_of_ms(10));
// A move is queued this far ahead of the sink, so that a sound thread held up for a moment
// on a busy machine never leaves a gap in it; topped up every kTopUpMs.
constexpr qint64 kAheadBytes = bytes_of_ms(3000);
// Silence put before every move. When the stream has run dry between moves (a busy
// machine), the data that ends the dry spell makes the server rewind the sink to play it at
// once, and the sink's monitor loses the first few milliseconds of it (measured: 1 to 5
// steps of a move, every time). The sink's buffer is a quarter of the stream's target
// length; the lead is longer, so what is lost is silence and the move's first step is whole.
constexpr qint64 kLeadFrames = kSampleRate * 15 / 1000;
constexpr pa_usec_t kTopUpUs = 100 * 1000;
constexpr auto kOpenTimeout = std::chrono::seconds(5);

QString quoted(const QString& label) { return QStringLiteral("\u201c%1\u201d").arg(label); }

}  // namespace

PulseOutput::PulseOutput(std::function<void()> wake) : wake_(std::move(wake)) {}

PulseOutput::~PulseOutput() {
    PulseLock lock(connection_);
    close_locked();
}

QString PulseOutput::open(const QString& device, const QString& label) {
    if (is_open() && device == device_) return {};
    close();
    if (const QString why = connection_.connect(); !why.isEmpty()) return why;

    PulseLock lock(connection_);
    device_ = device;
    label_ = label.isEmpty() ? device : label;
    failed_ = false;
    failure_.clear();
    last_played_ = 0;
    feed_.reset();

    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(kSampleRate), std::uint8_t(kChannels)};
    stream_ = pa_stream_new(connection_.context(), "Kerfplanner step signal", &spec, nullptr);
    if (!stream_) {
        return tr("The sound output could not be opened: %1")
            .arg(connection_.last_error());
    }
    pa_stream_set_write_callback(stream_, &PulseOutput::on_write, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutput::on_underflow, this);
    pa_stream_set_state_callback(stream_, &PulseOutput::on_state, this);

    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = kTargetBytes;
    attr.prebuf = std::uint32_t(-1);  // after running dry, play again only once refilled
    attr.minreq = kRequestBytes;
    attr.fragsize = std::uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                         PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_DONT_MOVE);
    const QByteArray name = device.toUtf8();
    const bool connected =
        pa_stream_connect_playback(stream_, device.isEmpty() ? nullptr : name.constData(), &attr,
                                   flags, nullptr, nullptr) == 0 &&
        connection_.wait_for(
            [this] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }, kOpenTimeout) &&
        pa_stream_get_state(stream_) == PA_STREAM_READY;
    if (!connected) {
        const int err = pa_context_errno(connection_.context());
        const QString why = connection_.last_error();
        close_locked();
        if (!device.isEmpty() && err == PA_ERR_NOENTITY) {
            return tr(
                       "The sound output %1 chosen in Settings is not there (unplugged, or "
                       "renamed?). Connect it, or choose another output in Settings.")
                .arg(quoted(label_));
        }
        return tr("The sound output %1 could not be opened: %2")
            .arg(quoted(device.isEmpty() ? tr("System default") : label_), why);
    }
    return {};
}

bool PulseOutput::is_open() {
    PulseLock lock(connection_);
    return stream_ && !failed_ && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

void PulseOutput::close() {
    PulseLock lock(connection_);
    close_locked();
}

void PulseOutput::close_locked() {
    if (top_up_) {
        pa_threaded_mainloop_get_api(connection_.loop())->time_free(top_up_);
        top_up_ = nullptr;
    }
    if (stream_) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        timing_asked_ = false;
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    feed_.reset();
}

void PulseOutput::start(QByteArray signal, double volume) {
    PulseLock lock(connection_);
    failure_.clear();
    last_played_ = 0;
    feed_.start(std::move(signal), volume, kLeadFrames);
    // The move follows the silence already queued, without waiting for the server to ask.
    if (stream_ && !failed_) write_locked(std::min(kAheadBytes, feed_.pending_frames() * 4));
}

void PulseOutput::write_locked(qint64 bytes) {
    while (bytes > 0) {
        void* data = nullptr;
        size_t n = size_t(bytes);
        if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data) return;
        n = size_t(feed_.fill(static_cast<char*>(data), qint64(std::min(n, size_t(bytes)))));
        if (n == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        if (pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        bytes -= qint64(n);
    }
}

void PulseOutput::on_top_up(pa_mainloop_api*, pa_time_event* e, const timeval*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (out->stream_ && !out->failed_ && out->feed_.active() && !out->feed_.handed_all() &&
        out->feed_.signal_start() >= 0) {
        const qint64 queued = (out->feed_.frames_handed() - out->feed_.signal_start() -
                               out->progress_locked().played) * 4;
        const qint64 rest = (out->feed_.signal_frames() - out->feed_.frames_handed() +
                             out->feed_.signal_start()) * 4;
        if (queued < kAheadBytes) out->write_locked(std::min(rest, kAheadBytes - queued));
    }
    pa_context_rttime_restart(out->connection_.context(), e, pa_rtclock_now() + kTopUpUs);
}

void PulseOutput::set_volume(double volume) {
    PulseLock lock(connection_);
    feed_.set_volume(volume);
}

Progress PulseOutput::progress() {
    PulseLock lock(connection_);
    return progress_locked();
}

Progress PulseOutput::progress_locked() {
    Progress p;
    if (!failure_.isEmpty()) {
        p = {last_played_, true, true, failure_};
        return p;
    }
    if (!feed_.active()) return p;
    if (!stream_ || failed_) {
        return {last_played_, true, true,
                tr("The sound output was closed before the end of the move.")};
    }
    pa_usec_t now = 0;
    if (feed_.signal_start() >= 0 && pa_stream_get_time(stream_, &now) == 0) {
        const qint64 frames = qint64(now) * kSampleRate / 1000000;
        // Never more than was handed over: the server's clock runs on while it runs dry.
        const qint64 handed = feed_.frames_handed() - feed_.signal_start();
        p.played = std::clamp<qint64>(frames - feed_.signal_start(), 0,
                                      std::min(feed_.signal_frames(), handed));
    }
    p.played = std::max(p.played, last_played_);  // never backwards
    if (feed_.handed_all() && p.played >= feed_.signal_frames()) {
        // The clock above is interpolated and runs on while the sink is held up (a busy
        // machine): the end counts only once the server's own play position has passed it.
        if (server_played_locked() - feed_.signal_start() >= feed_.signal_frames()) {
            p.ended = true;
        } else {
            p.played = feed_.signal_frames() - 1;
            ask_timing_locked();
        }
    }
    last_played_ = p.played;
    return p;
}

qint64 PulseOutput::server_played_locked() const {
    const pa_timing_info* t = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
    if (!t || t->read_index_corrupt || t->read_index < 0) return 0;
    // The server has taken read_index bytes from the stream; the sink's buffer holds the
    // last sink_usec of them, not played yet.
    return t->read_index / kBytesPerFrame - qint64(t->sink_usec) * kSampleRate / 1000000;
}

void PulseOutput::ask_timing_locked() {
    if (timing_asked_ || !stream_) return;
    if (pa_operation* o = pa_stream_update_timing_info(stream_, &PulseOutput::on_timing, this)) {
        timing_asked_ = true;
        pa_operation_unref(o);
    }
}

void PulseOutput::on_timing(pa_stream* s, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (s != out->stream_) return;
    out->timing_asked_ = false;
    if (out->wake_) out->wake_();  // the owner looks again at once
}

Progress PulseOutput::stop() {
    PulseLock lock(connection_);
    Progress p = progress_locked();
    if (!p.ended) p = {p.played, true, false, {}};
    close_locked();
    return p;
}

void PulseOutput::fail_locked(const QString& error) {
    // Only a move still under way fails; the position is what the server last told.
    if (feed_.active() && failure_.isEmpty() && !progress_locked().ended) failure_ = error;
    if (wake_) wake_();
}

void PulseOutput::on_write(pa_stream* s, size_t bytes, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (const int hold = out->hold_ms_.exchange(0); hold > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold));
        return;  // the server asks again: the stream ran dry meanwhile
    }
    if (s == out->stream_) out->write_locked(qint64(bytes));
}

void PulseOutput::on_underflow(pa_stream* s, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    // Running dry between moves is harmless; in a move it leaves a gap in the step signal.
    // The server says where in the stream it ran dry (the notice may come late).
    const qint64 start = out->feed_.signal_start();
    if (start < 0) return;
    const int64_t at = pa_stream_get_underflow_index(s);
    if (at >= 0 && (at / 4 <= start || at / 4 >= start + out->feed_.signal_frames())) return;
    out->fail_locked(tr(
        "The sound output ran out of samples in the middle of the move (underrun); the motor "
        "may have lost steps."));
}

void PulseOutput::on_state(pa_stream* s, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) return;
    const int err = pa_context_errno(out->connection_.context());
    if (err == PA_ERR_KILLED || err == PA_ERR_NOENTITY) {
        out->fail_locked(tr("The sound output %1 went away in the middle of the move "
                            "(unplugged?); the motor may have stopped short.")
                             .arg(quoted(out->label_.isEmpty() ? tr("System default")
                                                               : out->label_)));
    } else {
        out->fail_locked(tr(
            "The sound output failed: the sound server or the sound device was lost (%1).")
                             .arg(out->connection_.last_error()));
    }
    out->failed_ = true;
}

}  // namespace kerf::player
