// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "media_player.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "pulse_output.h"
#include "step_signal_file.h"

namespace kerf {
namespace {

// How often the position is read while a move plays: the end is reported within this.
constexpr int kPollMs = 2;
// The output took no samples of a move for this long: the sound server or device hangs,
// and the move is ended (what is queued of it is dropped when the server goes on).
constexpr qint64 kStallMs = 1000;
// A move ended early is over once the server says how far it got; after this long without
// an answer, the connection is dropped and the count given between bounds.
constexpr qint64 kGiveUpMs = 4000;
constexpr int kDefaultIdleMs = 5 * 60 * 1000;

}  // namespace

struct MediaPlayer::Impl {
    std::unique_ptr<player::PulseOutput> output;
    QTimer poll_timer;
    QTimer idle_timer;
    QElapsedTimer since_progress;
    qint64 last_progress = -1;
    QString file_name;
    bool has_media = false;
    QByteArray signal;
    State state = State::Stopped;
    qint64 end_time = 0;      // current time while stopped
    qint64 end_time_max = 0;  // the most it can be, when the server did not say
    bool ending = false;      // the move was ended for a stall; waiting for the count
    QElapsedTimer ending_since;
    qint64 position = 0;  // while playing
    bool failed = false;
    QString error;
    double volume = 1.0;
    QString device;
    QString device_label;

    qint64 frames() const { return signal.size() / player::kBytesPerFrame; }

    // Pulses in the first `frames` frames of the signal's left channel whose fall has
    // ended (a rise, or the signal's end, follows it); begun: whose fall has begun.
    qint64 pulses(qint64 frames, bool begun) const {
        const qint64 total = this->frames();
        const qint64 end = std::clamp<qint64>(frames, 0, total);
        const auto* samples = reinterpret_cast<const unsigned char*>(signal.constData());
        const auto left = [&](qint64 f) {
            return qint16(samples[f * player::kBytesPerFrame] |
                          (samples[f * player::kBytesPerFrame + 1] << 8));
        };
        qint64 count = 0;
        bool falling = false;  // a fall that has not ended yet
        int previous = 0;
        for (qint64 f = 0; f < end; ++f) {
            const int v = left(f);
            if (v < previous) {
                if (begun && !falling) ++count;
                falling = true;
            } else if (v > previous && falling) {
                if (!begun) ++count;
                falling = false;
            }
            previous = v;
        }
        if (!begun && falling && end == total) ++count;
        return count;
    }
};

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    // Failures come from the sound thread: they are looked at here, on the player's thread.
    d->output = std::make_unique<player::PulseOutput>([this] {
        QMetaObject::invokeMethod(this, &MediaPlayer::poll, Qt::QueuedConnection);
    });
    d->poll_timer.setInterval(kPollMs);
    d->poll_timer.setTimerType(Qt::PreciseTimer);
    connect(&d->poll_timer, &QTimer::timeout, this, &MediaPlayer::poll);
    d->idle_timer.setSingleShot(true);
    d->idle_timer.setInterval(kDefaultIdleMs);
    connect(&d->idle_timer, &QTimer::timeout, this, [this] {
        if (d->state != State::Playing) d->output->close();
    });
}

MediaPlayer::~MediaPlayer() { d->output.reset(); }

void MediaPlayer::clear() {
    stop();
    d->file_name.clear();
    d->has_media = false;
    d->signal.clear();
    d->end_time = 0;
    d->failed = false;
    d->error.clear();
}

void MediaPlayer::setFileName(const QString& path) {
    clear();
    d->file_name = path;
    if (path.isEmpty()) return;
    QString error;
    if (auto signal = player::load_step_signal(path, error)) {
        d->signal = std::move(*signal);
        d->has_media = true;
    } else {
        d->error = error;
    }
}

QString MediaPlayer::fileName() const { return d->file_name; }
bool MediaPlayer::hasMedia() const { return d->has_media; }
qint64 MediaPlayer::duration() const { return d->frames(); }

qint64 MediaPlayer::currentTime() const {
    if (d->state == State::Stopped) return d->end_time;
    // The end is reported only once confirmed, together with the state.
    const qint64 now = d->output->progress().played;
    return std::clamp<qint64>(now, 0, std::max<qint64>(d->frames() - 1, 0));
}

qint64 MediaPlayer::playedAtMost() const {
    if (d->state == State::Stopped) return std::max(d->end_time_max, d->end_time);
    return d->frames();
}

qint64 MediaPlayer::pulsesPlayed() const { return d->pulses(currentTime(), false); }

// The most: a pulse whose fall has begun counts. When the server said exactly which frames
// it took, a pulse cut by its last frame is the one step a driver may or may not have taken:
// it is counted as not played, the safe side.
qint64 MediaPlayer::pulsesPlayedAtMost() const {
    if (playedAtMost() == currentTime()) return pulsesPlayed();
    return d->pulses(playedAtMost(), true);
}

bool MediaPlayer::outputLevelKnown() const { return d->output->level().known; }

int MediaPlayer::outputRate() const {
    const player::OutputLevel l = d->output->level();
    return l.known ? l.rate : 0;
}

QString MediaPlayer::outputRefusal() const {
    const player::OutputLevel l = d->output->level();
    if (!l.known) return {};
    const QString label = QStringLiteral("\u201c%1\u201d")
                              .arg(d->device_label.isEmpty()
                                       ? (d->device.isEmpty() ? tr("System default") : d->device)
                                       : d->device_label);
    if (!l.present)
        return tr("The sound output %1 is not there any more (unplugged?): the move was not "
                  "started. Connect it, or choose another output in Settings.")
            .arg(label);
    if (l.muted)
        return tr("The sound output %1 is muted: the move was not started, the motor driver "
                  "would hear nothing. Unmute it in the system's sound settings.")
            .arg(label);
    if (l.volume_percent == 0)
        return tr("The volume of the sound output %1 is at 0 %: the move was not started, the "
                  "motor driver would hear nothing. Set it to 100 % in the system's sound "
                  "settings.")
            .arg(label);
    return {};
}

QString MediaPlayer::outputWarning() const {
    const player::OutputLevel l = d->output->level();
    if (!l.known || l.volume_percent < 0 || l.volume_percent >= 100) return {};
    const QString label = QStringLiteral("\u201c%1\u201d")
                              .arg(d->device_label.isEmpty()
                                       ? (d->device.isEmpty() ? tr("System default") : d->device)
                                       : d->device_label);
    return tr("The volume of the sound output %1 is at %2 %: the step pulses reach the motor "
              "driver weaker than the program assumes, and the motor may lose steps. Set it "
              "to 100 % in the system's sound settings.")
        .arg(label)
        .arg(l.volume_percent);
}

MediaPlayer::State MediaPlayer::state() const { return d->state; }

QString MediaPlayer::openOutput() {
    const QString why = d->output->open(d->device, d->device_label);
    if (!why.isEmpty()) {
        d->error = why;
    } else if (d->state != State::Playing) {
        d->idle_timer.start();
    }
    return why;
}

void MediaPlayer::closeOutput() {
    stop();
    d->idle_timer.stop();
    d->output->close();
}

bool MediaPlayer::isOutputOpen() const { return d->output->is_open(); }

void MediaPlayer::setOutputDevice(const QString& id, const QString& description) {
    if (d->state == State::Playing && id != d->device) {
        // The output the move plays on is no longer the chosen one: the move ends here.
        d->output->end_early(tr("The sound output was changed in the middle of the move; the "
                                "motor stopped short."));
        d->ending = true;
        d->ending_since.start();
    }
    d->device = id;
    d->device_label = description;
    if (d->state != State::Playing && d->output->device() != id) d->output->close();
}

QString MediaPlayer::outputDevice() const { return d->device; }
void MediaPlayer::setIdleTimeout(int ms) { d->idle_timer.setInterval(std::max(ms, 0)); }
int MediaPlayer::idleTimeout() const { return d->idle_timer.interval(); }

void MediaPlayer::play() {
    if (d->state == State::Playing) return;
    d->failed = false;
    d->end_time = 0;
    if (!d->has_media) {
        d->error = tr("Nothing to play: no file is loaded.");
        return;
    }
    d->error.clear();
    if (const QString why = d->output->open(d->device, d->device_label); !why.isEmpty()) {
        d->failed = true;
        d->error = why;
        return;
    }
    if (const QString why = outputRefusal(); !why.isEmpty()) {
        d->failed = true;
        d->error = why;
        return;
    }
    d->idle_timer.stop();
    d->output->start(d->signal, d->volume);
    d->ending = false;
    d->end_time_max = 0;
    d->last_progress = -1;
    d->since_progress.start();
    d->state = State::Playing;
    d->poll_timer.start();
    Q_EMIT stateChanged(d->state);
}

void MediaPlayer::poll() {
    if (d->state != State::Playing) return;
    const player::Progress p = d->output->progress();
    if (p.ended) {
        if (p.failed || p.played < d->frames())
            finish(true, p.error, p.played, p.played_max);
        else
            finish(false, {}, d->frames(), d->frames());
        return;
    }
    if (d->ending || !p.error.isEmpty() || p.played_max != p.played) {
        // Ended early (a stall, or the output told of a fault): the count is the server's.
        if (!d->ending) {
            d->ending = true;
            d->ending_since.start();
        }
        if (d->ending_since.elapsed() > kGiveUpMs) {
            // No answer: the connection goes, so a server that is held up drops what it
            // still holds of the move when it goes on. The count is known between bounds.
            const player::Progress last = d->output->progress();
            d->output->disconnect();
            QString why = last.error.isEmpty() ? p.error : last.error;
            finish(true, why, last.played, std::max(last.played_max, last.played));
        }
        return;
    }
    // The sink's play position (not the move's: a sink may hold a while of sound ahead of
    // the move's first frame) says whether the output still takes samples.
    if (p.server_clock != d->last_progress) {
        d->last_progress = p.server_clock;
        d->since_progress.restart();
    } else if (d->since_progress.elapsed() > kStallMs) {
        d->output->end_early(
            tr("The sound output stopped taking samples in the middle of the move: nothing "
               "was played for %1 s.")
                .arg(kStallMs / 1000));
        d->ending = true;
        d->ending_since.start();
    }
}

void MediaPlayer::finish(bool failed, const QString& error, qint64 played, qint64 played_max) {
    d->poll_timer.stop();
    d->state = State::Stopped;
    d->ending = false;
    d->failed = failed;
    d->error = error;
    d->end_time = played;
    d->end_time_max = std::max(played, played_max);
    if (failed) d->output->close();  // a failed stream is opened anew by the next move
    if (d->output->is_open()) d->idle_timer.start();
    Q_EMIT stateChanged(d->state);
}

void MediaPlayer::stop() {
    if (d->state != State::Playing) return;
    const player::Progress p = d->output->stop();
    if (p.ended && !p.failed && p.played >= d->frames()) {
        finish(false, {}, d->frames(), d->frames());
    } else {
        const qint64 last = std::max<qint64>(d->frames() - 1, 0);
        finish(p.failed, p.error, std::min(p.played, last),
               std::min(std::max(p.played_max, p.played), d->frames()));
    }
    // The stream was closed to drop what it still held: open it again for the next move.
    QTimer::singleShot(0, this, [this] {
        if (d->state != State::Playing && !d->output->is_open()) {
            if (d->output->open(d->device, d->device_label).isEmpty()) d->idle_timer.start();
        }
    });
}

void MediaPlayer::setVolume(double volume) {
    d->volume = std::clamp(volume, 0.0, 1.0);
    d->output->set_volume(d->volume);
}

bool MediaPlayer::failed() const { return d->failed; }
QString MediaPlayer::lastError() const { return d->error; }

}  // namespace kerf
