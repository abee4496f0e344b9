// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "pulse_output.h"

#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cstring>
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
// A move is kept queued this far ahead of the sink for its whole length, so that a sound
// thread held up for a moment on a busy machine never leaves a gap in it.
constexpr qint64 kAheadBytes = bytes_of_ms(3000);
// Silence put before every move, so that the move's first step never lands in what the
// server rewrites when the data ends a dry spell of the stream.
constexpr qint64 kLeadFrames = kSampleRate * 15 / 1000;
// How often the look-ahead is topped up and the server asked where the move stands.
constexpr pa_usec_t kTickUs = 20 * 1000;
constexpr auto kOpenTimeout = std::chrono::seconds(5);
constexpr auto kLevelTimeout = std::chrono::seconds(2);
// After a move was corked and flushed, the server is asked once more when what the sink
// held then has played (or been taken back): the second answer is the count.
constexpr pa_usec_t kSettleExtraUs = 20 * 1000;
constexpr pa_usec_t kSettleMaxUs = 500 * 1000;
// A shortfall of the server's pace beyond what the sink holds, in frames, that is a gap at
// the card (the server held up, the sink stopped), not the answers' own scatter. A motor
// running at speed stops in a gap of a few milliseconds already and may lose steps or take
// one more when the wave comes back (an 8.7 ms gap at the card was heard as a step too
// many): the bound is as low as the server's answers allow. Measured beside six busy loops,
// a healthy move's answers came short by at most 0.7 ms on PulseAudio (taken at the time
// asked; 4.9 ms at the time answered) and 5.8 ms on PipeWire, and a gap at the card showed as a lasting shortfall of its length (PulseAudio:
// within 1 ms, PipeWire: within 5 ms, its answers scatter by that much).
constexpr qint64 kGapFrames = kSampleRate / 100;
// A healthy answer moves the usual shortfall this fraction of the way to its own: a card
// whose clock runs slow by 0.1 % is followed within a few hundred milliseconds, the scatter
// of single answers is smoothed, and a gap, which stays, is not taken in.
constexpr qint64 kPaceFollow = 16;
// A server whose threads are held up on a busy machine may answer with a play position
// older than its answer's time (PipeWire's PulseAudio service takes the position over from
// its sound thread in its main thread): the answer then shows a shortfall that the next one
// no longer does. A gap is real once an answer this much later still shows it; time lost at
// the card is never made up.
constexpr qint64 kGapConfirmUs = 60 * 1000;
// Unless the answer showed the server standing still for longer than this: PipeWire, held
// still for 20 to 60 ms, answered once that much short and then, having thrown away what
// it should have played meanwhile, 0 to 11 ms short, while 53 to 319 steps never reached
// the card. A healthy move's answer never came this far short; one taken for a gap costs
// a check of the position, a gap taken for a stale answer a spoilt joint.
constexpr qint64 kStallFrames = kSampleRate * 15 / 1000;
// On PipeWire the play position runs up to a few milliseconds ahead of the card: what
// surely played is taken this much lower.
constexpr qint64 kPipeWireMarginFrames = kSampleRate / 50;
// How long after a changed level of the stream itself it is asked again, on PipeWire.
constexpr pa_usec_t kInputConfirmUs = 150 * 1000;

QString quoted(const QString& label) { return QStringLiteral("\u201c%1\u201d").arg(label); }

int percent_of(const pa_cvolume& v) {
    if (!pa_cvolume_valid(&v)) return -1;
    return int((std::uint64_t(pa_cvolume_max(&v)) * 100 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

void unref(pa_operation* o) {
    if (o) pa_operation_unref(o);
}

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
    feed_.reset();
    ending_ = false;
    level_known_ = false;
    sink_present_ = true;
    sink_muted_ = input_muted_ = sink_suspended_ = false;
    sink_percent_ = -1;
    input_percent_ = 100;
    default_sink_.clear();

    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(kSampleRate), std::uint8_t(kChannels)};
    stream_ = pa_stream_new(connection_.context(), "Kerfplanner step signal", &spec, nullptr);
    if (!stream_) {
        return tr("The sound output could not be opened: %1").arg(connection_.last_error());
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
                                         PA_STREAM_DONT_MOVE);
    const QByteArray name = device.toUtf8();
    const bool connected =
        pa_stream_connect_playback(stream_, device.isEmpty() ? nullptr : name.constData(), &attr,
                                   flags, nullptr, nullptr) == 0 &&
        connection_.wait_for([this] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; },
                             kOpenTimeout) &&
        pa_stream_get_state(stream_) == PA_STREAM_READY;
    if (!connected) {
        const int err = pa_context_errno(connection_.context());
        const QString why = connection_.last_error();
        close_locked();
        if (!device.isEmpty() && err == PA_ERR_NOENTITY) {
            return tr("The sound output %1 chosen in Settings is not there (unplugged, or "
                      "renamed?). Connect it, or choose another output in Settings.")
                .arg(quoted(label_));
        }
        return tr("The sound output %1 could not be opened: %2")
            .arg(quoted(device.isEmpty() ? tr("System default") : label_), why);
    }

    // Watch the output the stream plays on, from now until it closes.
    sink_index_ = pa_stream_get_device_index(stream_);
    input_index_ = pa_stream_get_index(stream_);
    sink_name_ = QString::fromUtf8(pa_stream_get_device_name(stream_));
    pa_context_set_subscribe_callback(connection_.context(), &PulseOutput::on_event, this);
    unref(pa_context_subscribe(
        connection_.context(),
        pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SINK_INPUT |
                               PA_SUBSCRIPTION_MASK_SERVER),
        nullptr, nullptr));
    ask_levels_locked();
    connection_.wait_for([this] { return level_known_ || !stream_; }, kLevelTimeout);
    if (stream_) {
        tick_ = pa_context_rttime_new(connection_.context(), pa_rtclock_now() + kTickUs,
                                      &PulseOutput::on_tick, this);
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

void PulseOutput::disconnect() {
    PulseLock lock(connection_);
    close_locked();
    connection_.disconnect_locked();
}

void PulseOutput::close_locked() {
    const auto free_event = [this](pa_time_event*& e) {
        if (e) pa_threaded_mainloop_get_api(connection_.loop())->time_free(e);
        e = nullptr;
    };
    free_event(tick_);
    free_event(settle_);
    free_event(input_again_);
    if (connection_.context())
        pa_context_set_subscribe_callback(connection_.context(), nullptr, nullptr);
    if (stream_) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    timing_asked_ = false;
    sink_index_ = input_index_ = std::uint32_t(-1);
    level_known_ = false;
    if (feed_.active() && !ending_) {
        // A move still under way when the stream goes: it counts what was confirmed.
        handed_at_end_ = move_start_ >= 0 ? std::clamp<qint64>(feed_.frames_handed() - move_start_,
                                                               0, move_frames_)
                                          : 0;
        ending_ = true;
        final_exact_ = false;
        lower_at_end_ = std::max<qint64>(confirmed_ - (pipewire_ ? kPipeWireMarginFrames : 0), 0);
        if (failure_.isEmpty())
            failure_ = tr("The sound output was closed before the end of the move.");
    }
    feed_.reset();
}

// ---- The output's level ---------------------------------------------------------------

void PulseOutput::ask_levels_locked() {
    pa_context* c = connection_.context();
    if (!c || !stream_) return;
    // The server first: the answers come in order, and which server it is decides how the
    // stream's own level is taken.
    unref(pa_context_get_server_info(c, &PulseOutput::on_server, this));
    if (sink_index_ != std::uint32_t(-1))
        unref(pa_context_get_sink_info_by_index(c, sink_index_, &PulseOutput::on_sink, this));
    if (input_index_ != std::uint32_t(-1))
        unref(pa_context_get_sink_input_info(c, input_index_, &PulseOutput::on_input, this));
}

OutputLevel PulseOutput::level() {
    PulseLock lock(connection_);
    OutputLevel l;
    l.known = stream_ && level_known_;
    l.present = sink_present_;
    l.muted = sink_muted_ || input_muted_;
    l.volume_percent = sink_percent_ < 0 ? -1 : sink_percent_ * input_percent_ / 100;
    l.suspended = sink_suspended_;
    l.rate = sink_rate_;
    return l;
}

void PulseOutput::on_event(pa_context* c, pa_subscription_event_type_t type, std::uint32_t index,
                           void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == out->sink_index_) {
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            out->sink_present_ = false;
            out->judge_level_locked();
        } else {
            unref(pa_context_get_sink_info_by_index(c, index, &PulseOutput::on_sink, self));
        }
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT && index == out->input_index_ &&
               kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
        unref(pa_context_get_sink_input_info(c, index, &PulseOutput::on_input, self));
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        unref(pa_context_get_server_info(c, &PulseOutput::on_server, self));
    }
}

void PulseOutput::on_sink(pa_context*, const pa_sink_info* i, int eol, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (eol < 0) {
        out->sink_present_ = false;  // asked for a sink that is not there any more
    } else if (i) {
        if (i->index != out->sink_index_) return;
        out->sink_present_ = true;
        out->sink_muted_ = i->mute != 0;
        out->sink_percent_ = percent_of(i->volume);
        out->sink_suspended_ = i->state == PA_SINK_SUSPENDED;
        out->sink_rate_ = int(i->sample_spec.rate);
        out->level_known_ = true;
    } else {
        return;
    }
    out->judge_level_locked();
}

void PulseOutput::on_input(pa_context*, const pa_sink_input_info* i, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (!i || i->index != out->input_index_) return;
    if (out->input_again_) return;  // being confirmed: the second answer is the one taken
    const int percent = i->has_volume ? percent_of(i->volume) : -1;
    const bool changed =
        (i->mute != 0) != out->input_muted_ || (percent < 0 ? 100 : percent) != out->input_percent_;
    if (changed && out->pipewire_) {
        // PipeWire tells a new stream's volume as 0 % for a moment before its own (measured:
        // 0 %, then 100 % a few milliseconds later, on a busy machine): a changed level of
        // the stream is taken once a second answer, a little later, says it too.
        out->input_again_ =
            pa_context_rttime_new(out->connection_.context(), pa_rtclock_now() + kInputConfirmUs,
                                  &PulseOutput::on_input_again, self);
        return;
    }
    out->take_input_level_locked(i);
}

void PulseOutput::on_input_again(pa_mainloop_api* api, pa_time_event* e, const timeval*,
                                 void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    api->time_free(e);
    out->input_again_ = nullptr;
    if (pa_context* c = out->connection_.context(); c && out->stream_)
        unref(pa_context_get_sink_input_info(c, out->input_index_, &PulseOutput::on_input_confirmed,
                                             self));
}

void PulseOutput::on_input_confirmed(pa_context*, const pa_sink_input_info* i, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (i && i->index == out->input_index_ && !out->input_again_) out->take_input_level_locked(i);
}

void PulseOutput::take_input_level_locked(const pa_sink_input_info* i) {
    input_muted_ = i->mute != 0;
    // A stream whose volume the server does not say (or not yet) attenuates nothing.
    const int percent = i->has_volume ? percent_of(i->volume) : -1;
    input_percent_ = percent < 0 ? 100 : percent;
    judge_level_locked();
}

void PulseOutput::on_server(pa_context*, const pa_server_info* i, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (i && i->server_name) out->pipewire_ = std::strstr(i->server_name, "PipeWire") != nullptr;
    if (!i || !out->device_.isEmpty()) return;
    const QString name = QString::fromUtf8(i->default_sink_name ? i->default_sink_name : "");
    if (out->default_sink_.isEmpty()) {
        out->default_sink_ = name;
        return;
    }
    if (name == out->default_sink_) return;
    out->default_sink_ = name;
    if (out->moving_locked()) {
        out->end_early_locked(tr("The system's default sound output changed in the middle of "
                                 "the move; the motor may have stopped short."),
                              false);
    }
}

void PulseOutput::judge_level_locked() {
    if (!moving_locked()) return;
    const QString label = quoted(label_.isEmpty() ? tr("System default") : label_);
    const bool muted = sink_muted_ || input_muted_;
    const int percent = sink_percent_ < 0 ? -1 : sink_percent_ * input_percent_ / 100;
    if (!sink_present_) {
        end_early_locked(tr("The sound output %1 went away in the middle of the move "
                            "(unplugged?); the motor may have stopped short.")
                             .arg(label),
                         false);
    } else if (muted && !level_at_start_.muted) {
        end_early_locked(tr("The sound output %1 was muted in the middle of the move; the motor "
                            "stopped short.")
                             .arg(label),
                         false);
    } else if (sink_suspended_ && !level_at_start_.suspended) {
        end_early_locked(tr("The sound output %1 was suspended in the middle of the move; the "
                            "motor stopped short.")
                             .arg(label),
                         false);
    } else if (level_at_start_.known && percent >= 0 && percent != level_at_start_.volume_percent) {
        end_early_locked(tr("The volume of the sound output %1 changed in the middle of the move "
                            "(from %2 % to %3 %); the motor may have lost steps.")
                             .arg(label)
                             .arg(level_at_start_.volume_percent)
                             .arg(percent),
                         false);
    }
}

// ---- A move ---------------------------------------------------------------------------

void PulseOutput::start(QByteArray signal, double volume) {
    PulseLock lock(connection_);
    failure_.clear();
    ending_ = false;
    final_known_ = false;
    final_answers_ = 0;
    final_ = 0;
    confirmed_ = 0;
    handed_at_end_ = 0;
    move_start_ = -1;
    pace_known_ = false;
    played_out_ = false;
    gap_seen_us_ = -1;
    pending_gap_ms_ = 0;
    move_frames_ = signal.size() / kBytesPerFrame;
    level_at_start_.known = level_known_;
    level_at_start_.present = sink_present_;
    level_at_start_.muted = sink_muted_ || input_muted_;
    level_at_start_.volume_percent = sink_percent_ < 0 ? -1 : sink_percent_ * input_percent_ / 100;
    level_at_start_.suspended = sink_suspended_;
    feed_.start(std::move(signal), volume, kLeadFrames);
    // The move follows the silence already queued, without waiting for the server to ask.
    if (stream_ && !failed_) write_locked(std::min(kAheadBytes, feed_.pending_frames() * 4));
    if (feed_.signal_start() >= 0) move_start_ = feed_.signal_start();
    ask_timing_locked();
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
    if (move_start_ < 0 && feed_.signal_start() >= 0) move_start_ = feed_.signal_start();
}

void PulseOutput::top_up_locked() {
    if (!stream_ || failed_ || !moving_locked() || feed_.handed_all()) return;
    const pa_timing_info* t = pa_stream_get_timing_info(stream_);
    const qint64 taken = t && !t->read_index_corrupt ? t->read_index / kBytesPerFrame : 0;
    const qint64 queued = (feed_.frames_handed() - taken) * kBytesPerFrame;
    const qint64 rest = feed_.pending_frames() * kBytesPerFrame;
    if (queued < kAheadBytes) write_locked(std::min(rest, kAheadBytes - queued));
}

void PulseOutput::on_tick(pa_mainloop_api*, pa_time_event* e, const timeval*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (const int hold = out->hold_ms_.exchange(0); hold > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold));
    } else if (out->moving_locked()) {
        out->top_up_locked();
        out->ask_timing_locked();
    }
    pa_context_rttime_restart(out->connection_.context(), e, pa_rtclock_now() + kTickUs);
}

void PulseOutput::set_volume(double volume) {
    PulseLock lock(connection_);
    feed_.set_volume(volume);
}

qint64 PulseOutput::queued_ahead() {
    PulseLock lock(connection_);
    if (!moving_locked() || move_start_ < 0) return 0;
    take_timing_locked();
    return std::clamp<qint64>(feed_.frames_handed() - move_start_, 0, move_frames_) - confirmed_;
}

Progress PulseOutput::progress() {
    PulseLock lock(connection_);
    return progress_locked();
}

Progress PulseOutput::progress_locked() {
    Progress p;
    if (ending_) {
        // Ended early: the count is the server's, once it has said it.
        const bool failed = !failure_.isEmpty();
        if (final_known_) {
            if (final_exact_) return {final_, final_, true, failed, failure_};
            return {std::min(lower_at_end_, final_), final_, true, failed, failure_};
        }
        p.played = std::min(lower_at_end_, handed_at_end_);
        p.played_max = handed_at_end_;
        p.failed = failed;
        p.error = failure_;
        // A stream that is gone answers nothing more: the bounds are all there is.
        p.ended = !stream_ || failed_;
        return p;
    }
    if (!feed_.active()) return p;
    // The answer the count comes from says as well whether the card stopped on the way
    // (answers come on their own too, not only to on_timing).
    check_pace_locked();
    if (ending_) return progress_locked();
    take_timing_locked();
    p.server_clock = server_played_locked();
    if (feed_.handed_all() && confirmed_ >= move_frames_) {
        p.played = p.played_max = confirmed_;
        p.ended = true;
    } else {
        // On PipeWire the play position may run a little ahead of the card: what surely
        // played, as after a stop.
        p.played = p.played_max =
            std::max<qint64>(confirmed_ - (pipewire_ ? kPipeWireMarginFrames : 0), 0);
        ask_timing_locked();
    }
    return p;
}

qint64 PulseOutput::server_played_locked() const {
    const pa_timing_info* t = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
    if (!t || t->read_index_corrupt || t->read_index < 0) return -1;
    // The server has taken read_index bytes from the stream; the sink's buffer holds the
    // last sink_usec of them, not played yet.
    return t->read_index / kBytesPerFrame - qint64(t->sink_usec) * kSampleRate / 1000000;
}

void PulseOutput::take_timing_locked() {
    if (move_start_ < 0 && feed_.signal_start() >= 0) move_start_ = feed_.signal_start();
    const qint64 at = server_played_locked();
    if (at < 0 || move_start_ < 0) return;
    const qint64 handed =
        ending_ ? handed_at_end_
                : std::clamp<qint64>(feed_.frames_handed() - move_start_, 0, move_frames_);
    confirmed_ = std::max(confirmed_, std::clamp<qint64>(at - move_start_, 0, handed));
}

void PulseOutput::check_pace_locked() {
    const pa_timing_info* t = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
    // Not moving_locked(): the answer that says the card played the move's end is looked at
    // as well, for the gap it may show before the end.
    if (!t || t->read_index_corrupt || !feed_.active() || ending_ || move_start_ < 0 || played_out_)
        return;
    // The server's clock when it answered (the answer's own time, so a late reader here
    // does not look like a late server), and when it was asked: PulseAudio read its position
    // at some time between the two. Its main thread, held up between reading the position
    // and answering, answers late with a position older than the answer, while its sound
    // thread plays on; taken at the time it was asked, the shortfall is never more than the
    // card's. An answer that took that long says nothing of a card that kept pace, though:
    // only a prompt one does. PipeWire's late answer is taken at its own time: held still
    // as a whole, it throws away what it should have played meanwhile and its position is
    // soon back on time, so its late answer may be all that shows the gap.
    const qint64 answered_us = qint64(pa_timeval_load(&t->timestamp));
    const qint64 at_us = pipewire_ ? answered_us : answered_us - qint64(t->transport_usec);
    const bool prompt =
        pipewire_ || qint64(t->transport_usec) * kSampleRate / 1000000 <= kGapFrames;
    const qint64 taken = t->read_index / kBytesPerFrame;
    const qint64 buffered = qint64(t->sink_usec) * kSampleRate / 1000000;
    // The card has played the move's last frame (what the sink holds comes after it).
    const bool played_out = taken - buffered >= move_start_ + move_frames_;
    if (!pace_known_) {
        if (taken <= move_start_) return;
        pace_known_ = true;
        pace_us_ = answered_us;  // the latest it can have been read
        pace_taken_ = taken;
        pace_buffered_ = buffered;
        pace_usual_ = 0;
        pace_last_us_ = answered_us;
        // A short move may have played out by the first answer: nothing to compare it with.
        played_out_ = played_out;
        return;
    }
    // Taken is what the card played plus what the sink holds: the card's silence since the
    // first answer is the shortfall of the taken frames against the time, corrected by the
    // change of what the sink holds. It holds until the card has played the move's last
    // frame: a server held up while the sink plays out the move's end leaves a gap as well.
    const qint64 due = (at_us - pace_us_) * kSampleRate / 1000000;
    const qint64 behind = due - (taken - pace_taken_) + buffered - pace_buffered_;
    const qint64 short_by = behind - pace_usual_;
    // The same answer is looked at more than once.
    const bool new_answer = answered_us != pace_last_us_;
    pace_last_us_ = answered_us;
    if (short_by <= kGapFrames) {
        if (!prompt) return;
        // Follows the card's clock and the answers' scatter, never a gap.
        if (new_answer) pace_usual_ += (behind - pace_usual_) / kPaceFollow;
        gap_seen_us_ = -1;
        pending_gap_ms_ = 0;
        // What follows the move's end says nothing of it.
        played_out_ = played_out;
        return;
    }
    pending_gap_ms_ = std::max(pending_gap_ms_, short_by * 1000 / kSampleRate);
    if (gap_seen_us_ < 0) gap_seen_us_ = at_us;
    // The move's end came before a later answer could confirm it: a gap the last answer
    // still shows counts (time lost at the card is never made up). A server that stood
    // still for this long counts at once.
    if (at_us - gap_seen_us_ < kGapConfirmUs && !played_out && short_by <= kStallFrames) return;
    fail_gap_locked(pending_gap_ms_, played_out);
}

void PulseOutput::fail_gap_locked(qint64 gap_ms, bool played_out) {
    const QString error =
        tr("The sound output stopped playing for about %1 ms in the middle of the move "
           "(the sound server was held up); the motor stopped in the middle of the move "
           "and may have lost steps.")
            .arg(gap_ms);
    if (!played_out) {
        fail_locked(error);
        return;
    }
    // Every frame of the move reached the card, with a stop in between: the count is the
    // whole move, and the move failed all the same.
    ending_ = true;
    failure_ = error;
    confirmed_ = final_ = lower_at_end_ = handed_at_end_ = move_frames_;
    final_exact_ = true;
    final_known_ = true;
    feed_.cancel();
    if (wake_) wake_();
}

void PulseOutput::ask_timing_locked() {
    if (timing_asked_ || !stream_ || failed_) return;
    if (pa_operation* o = pa_stream_update_timing_info(stream_, &PulseOutput::on_timing, this)) {
        timing_asked_ = true;
        pa_operation_unref(o);
    }
}

void PulseOutput::on_timing(pa_stream* s, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (s != out->stream_) return;
    out->timing_asked_ = false;
    if (!out->ending_) {
        out->check_pace_locked();
        if (!out->ending_) out->take_timing_locked();
    }
    if (out->wake_) out->wake_();  // the owner looks again at once
}

// ---- Ending a move early --------------------------------------------------------------

void PulseOutput::end_early(const QString& error) {
    PulseLock lock(connection_);
    end_early_locked(error);
}

void PulseOutput::end_early_locked(const QString& error, bool exact) {
    if (!feed_.active() || ending_) return;
    take_timing_locked();
    if (feed_.handed_all() && confirmed_ >= move_frames_) return;  // it has arrived
    ending_ = true;
    failure_ = error;
    final_exact_ = exact && !pipewire_;
    lower_at_end_ = std::max<qint64>(confirmed_ - (pipewire_ ? kPipeWireMarginFrames : 0), 0);
    handed_at_end_ = move_start_ >= 0
                         ? std::clamp<qint64>(feed_.frames_handed() - move_start_, 0, move_frames_)
                         : 0;
    feed_.cancel();  // silence from the next frame handed over
    final_known_ = false;
    final_answers_ = 0;
    if (handed_at_end_ == 0) {
        final_known_ = true;  // nothing of the move reached the server
        final_ = 0;
    }
    if (stream_ && !failed_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        // Nothing of the move that is still queued may play: the stream stops taking
        // frames, and what the server holds of it is dropped. Then the server says how
        // many frames it took in all.
        unref(pa_stream_cork(stream_, 1, nullptr, nullptr));
        unref(pa_stream_flush(stream_, nullptr, nullptr));
        if (!final_known_)
            unref(pa_stream_update_timing_info(stream_, &PulseOutput::on_final_timing, this));
    }
    if (wake_) wake_();
}

void PulseOutput::on_final_timing(pa_stream* s, int success, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (s != out->stream_ || !out->ending_ || out->final_known_) return;
    const pa_timing_info* t = success ? pa_stream_get_timing_info(s) : nullptr;
    if (!t || t->read_index_corrupt || out->move_start_ < 0) {
        if (out->wake_) out->wake_();
        return;
    }
    const qint64 taken = std::clamp<qint64>(t->read_index / kBytesPerFrame - out->move_start_, 0,
                                            out->handed_at_end_);
    if (++out->final_answers_ == 1) {
        // What the sink held when the stream stopped either plays out or is taken back
        // (the server rewinds the sink); once that is over, the next answer is the count.
        const pa_usec_t wait =
            std::min<pa_usec_t>(pa_usec_t(t->sink_usec) + kSettleExtraUs, kSettleMaxUs);
        out->settle_ = pa_context_rttime_new(out->connection_.context(), pa_rtclock_now() + wait,
                                             &PulseOutput::on_settle, self);
        return;
    }
    out->final_ = taken;
    out->final_known_ = true;
    out->confirmed_ = std::min(out->confirmed_, taken);
    if (out->wake_) out->wake_();
}

void PulseOutput::on_settle(pa_mainloop_api* api, pa_time_event* e, const timeval*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    api->time_free(e);
    out->settle_ = nullptr;
    if (out->stream_ && !out->failed_)
        unref(pa_stream_update_timing_info(out->stream_, &PulseOutput::on_final_timing, self));
}

Progress PulseOutput::stop(std::chrono::milliseconds timeout) {
    PulseLock lock(connection_);
    Progress p = progress_locked();
    if (!p.ended) {
        end_early_locked({});
        connection_.wait_for([this] { return final_known_ || failed_ || !stream_ || !ending_; },
                             timeout);
        p = progress_locked();
        if (!p.ended) {
            // The server did not answer in time: the count is known only between bounds.
            p.ended = true;
        }
        p.failed = false;
        p.error.clear();
    }
    close_locked();
    feed_.reset();
    ending_ = false;
    return p;
}

void PulseOutput::fail_locked(const QString& error) {
    end_early_locked(error);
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
    if (!out->moving_locked() || out->move_start_ < 0) return;
    const int64_t at = pa_stream_get_underflow_index(s);
    if (at >= 0 && (at / 4 <= out->move_start_ || at / 4 >= out->move_start_ + out->move_frames_))
        return;
    out->fail_locked(
        tr("The sound output ran out of samples in the middle of the move (underrun); the motor "
           "may have lost steps."));
}

void PulseOutput::on_state(pa_stream* s, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) return;
    const int err = pa_context_errno(out->connection_.context());
    out->failed_ = true;  // it answers nothing more
    if (err == PA_ERR_KILLED || err == PA_ERR_NOENTITY) {
        out->fail_locked(
            tr("The sound output %1 went away in the middle of the move "
               "(unplugged?); the motor may have stopped short.")
                .arg(quoted(out->label_.isEmpty() ? tr("System default") : out->label_)));
    } else {
        out->fail_locked(
            tr("The sound output failed: the sound server or the sound device was lost (%1).")
                .arg(out->connection_.last_error()));
    }
    if (out->wake_) out->wake_();
}

}  // namespace kerf::player
