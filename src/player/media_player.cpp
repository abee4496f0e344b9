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
// The output took no samples for this long: the sound server or device hangs.
constexpr qint64 kStallMs = 5000;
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
    qint64 end_time = 0;  // current time while stopped
    qint64 position = 0;  // while playing
    bool failed = false;
    QString error;
    double volume = 1.0;
    QString device;
    QString device_label;

    qint64 frames() const { return signal.size() / player::kBytesPerFrame; }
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
    d->idle_timer.stop();
    d->output->start(d->signal, d->volume);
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
        finish(p.failed, p.error, p.failed ? p.played : d->frames());
        return;
    }
    if (p.played != d->last_progress) {
        d->last_progress = p.played;
        d->since_progress.restart();
    } else if (d->since_progress.elapsed() > kStallMs) {
        d->output->close();
        finish(true,
               tr("The sound output stopped taking samples: nothing was played for %1 seconds.")
                   .arg(kStallMs / 1000),
               p.played);
    }
}

void MediaPlayer::finish(bool failed, const QString& error, qint64 played) {
    d->poll_timer.stop();
    d->state = State::Stopped;
    d->failed = failed;
    d->error = error;
    d->end_time = played;
    if (failed) d->output->close();  // a failed stream is opened anew by the next move
    if (d->output->is_open()) d->idle_timer.start();
    Q_EMIT stateChanged(d->state);
}

void MediaPlayer::stop() {
    if (d->state != State::Playing) return;
    const player::Progress p = d->output->stop();
    if (p.ended && !p.failed && p.played >= d->frames()) {
        finish(false, {}, d->frames());
    } else {
        finish(p.failed, p.error, std::min(p.played, std::max<qint64>(d->frames() - 1, 0)));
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
