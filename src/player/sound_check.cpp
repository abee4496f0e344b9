// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "sound_check.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "media_player.h"
#include "step_signal_file.h"
#include "synthesis/move.h"
#include "synthesis/move_steps.h"

namespace kerf {
namespace {

// Recording before the move starts, and after its end until the input has heard all of it.
constexpr int kLeadMs = 300;
// Counted in frames, this tail is added to the time recorded so far when the player stops, so the
// recording must reach that far past the move's end before the pulses are counted.
constexpr int kTailMs = 300;
// The settle timer stops waiting for recorded frames this long after the player stopped and counts
// whatever has arrived by then.
constexpr int kMaxWaitMs = 10000;

// Keeps the move's error, in the operator's language, to say why the test move could not
// be made.
class ErrorSteps : public QuietSteps {
  public:
    // Each call replaces error_text, so only the last error of the move is kept; the pattern is
    // translated in kTextContext before its arguments are filled in.
    void error(const Text& message) override {
        const QString pattern = QCoreApplication::translate(kTextContext, message.pattern);
        error_text = QString::fromStdString(fill_in(pattern.toStdString(), message.args));
    }
    QString error_text;
};

// Records an input's left channel on a thread of its own and counts its pulses as they
// arrive.
class Recorder {
  public:
    // running_ is cleared first and the thread joined before the connection is freed, because
    // run() still reads from pa_ until its current read returns.
    ~Recorder() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
    }

    // Records in the player's own sample format; a 10 ms fragment size makes each read return a
    // small block, and an empty input passes no device so the server's default source is used. The
    // thread starts only once the connection exists; a failure returns the server's error text.
    QString open(const QString& input) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(player::kSampleRate),
                                  std::uint8_t(player::kChannels)};
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(kFragmentFrames * player::kBytesPerFrame);
        const QByteArray name = input.toUtf8();
        int error = 0;
        pa_ = pa_simple_new(nullptr, "Kerfplanner", PA_STREAM_RECORD,
                            input.isEmpty() ? nullptr : name.constData(), "sound check", &spec,
                            nullptr, &attr, &error);
        if (!pa_) return QString::fromUtf8(pa_strerror(error));
        since_open_.start();
        thread_ = std::thread([this] { run(); });
        return {};
    }

    // Recounts the whole recording on each call, under the lock the reader thread holds while
    // appending.
    qint64 pulses() {
        std::lock_guard lock(mutex_);
        return driver_pulses(left_);
    }
    qint64 frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Milliseconds since recording began.
    qint64 elapsed_ms() const { return since_open_.elapsed(); }

  private:
    static constexpr int kFragmentFrames = player::kSampleRate / 100;  // 10 ms

    // Each pass blocks for one fragment and keeps the first 16-bit sample of every 4-byte frame,
    // the left channel. A failed read ends the thread quietly, so frames() stops growing and the
    // settle timer waits until kMaxWaitMs.
    void run() {
        std::vector<char> buffer(kFragmentFrames * player::kBytesPerFrame);
        while (running_) {
            int error = 0;
            if (pa_simple_read(pa_, buffer.data(), buffer.size(), &error) < 0) return;
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i + 4 <= buffer.size(); i += 4) {
                left_.push_back(qFromLittleEndian<qint16>(buffer.data() + i));
            }
            frames_ += kFragmentFrames;
        }
    }

    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::vector<qint16> left_;
    qint64 frames_ = 0;
    QElapsedTimer since_open_;
};

}  // namespace

namespace {

// The sentence for a count.
QString count_sentence(qint64 arrived, qint64 sent) {
    // Whole sentences, so that a translation can word each its own way.
    if (arrived == sent) {
        // Also chosen when both counts are zero.
        return SoundCheck::tr("%1 of %2 steps arrived: the sound path passes every step.")
            .arg(arrived)
            .arg(sent);
    }
    if (arrived == 0) {
        return SoundCheck::tr("%1 of %2 steps arrived: the input hears nothing of the output. "
                              "Check the cable from the output to the input (or choose the "
                              "output's monitor as the input), and that neither is muted.")
            .arg(arrived)
            .arg(sent);
    }
    if (arrived < sent) {
        return SoundCheck::tr("%1 of %2 steps arrived: %3 lost on the way. Check that the "
                              "output's volume is at 100 % and not muted, that the input records "
                              "this output, and that the cable and the amplifier pass the highest "
                              "step frequency.")
            .arg(arrived)
            .arg(sent)
            .arg(sent - arrived);
    }
    // Only arrived greater than sent is left here.
    return SoundCheck::tr("%1 of %2 steps arrived: %3 more than were sent. Another sound reaches "
                          "the input: another program playing on this output, or noise on the "
                          "line; the motor driver would take it for steps too.")
        .arg(arrived)
        .arg(sent)
        .arg(arrived - sent);
}

}  // namespace

// Counts a pulse each time the signal rises above a quarter of its peak and then falls below minus
// that level, so ripple between the two levels counts nothing. Example: 0, 8000, 100, -8000, 9000,
// -9000 has peak 9000 and threshold 2250; 8000 arms, -8000 counts 1, 9000 arms, -9000 counts 2.
// Empty input gives 0.
qint64 driver_pulses(const std::vector<qint16>& left) {
    int peak = 0;
    for (qint16 v : left) peak = std::max(peak, std::abs(int(v)));
    const int threshold = std::max(peak / 4, 1);
    qint64 count = 0;
    bool armed = false;
    for (qint16 v : left) {
        if (v > threshold) {
            armed = true;
        } else if (armed && v < -threshold) {
            armed = false;
            ++count;
        }
    }
    return count;
}

// The resampling note is added only when the output's rate is known (above zero) and differs from
// the signal's.
QString sound_check_message(qint64 arrived, qint64 sent, int output_rate) {
    QString text = count_sentence(arrived, sent);
    if (output_rate > 0 && output_rate != player::kSampleRate) {
        text += QLatin1Char(' ') +
                SoundCheck::tr("The sound server resamples the step signal to %1 Hz for this "
                               "output; the steps were counted as a motor driver counts them.")
                    .arg(output_rate);
    }
    return text;
}

// The player plays a file inside dir, so every ending resets the player first, then the recorder,
// then the directory.
struct SoundCheck::Impl {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<MediaPlayer> player;
    qint64 sent = 0;
    bool running = false;
    QTimer settle;
    QElapsedTimer waited;
};

// Registered so that SoundCheckResult can travel through queued signal connections.
SoundCheck::SoundCheck(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    qRegisterMetaType<SoundCheckResult>();
}

SoundCheck::~SoundCheck() = default;

bool SoundCheck::running() const { return d->running; }

// A second start while one runs is ignored.
void SoundCheck::start(const QString& output, const QString& input, int steps) {
    if (d->running) return;
    // Ends the test from the event loop, never from inside the player's own signal.
    const auto give_up = [this](const QString& message) {
        // Posted with a zero delay, so finished is emitted after start has returned and the player
        // is not destroyed from inside its own stateChanged signal.
        QTimer::singleShot(0, this, [this, message] {
            SoundCheckResult r;
            r.sent = d->sent;
            r.message = message;
            d->player.reset();
            d->recorder.reset();
            d->dir.reset();
            d->running = false;
            Q_EMIT finished(r);
        });
    };
    // Set before anything can fail, so that every give_up path has a running flag to clear.
    d->running = true;
    d->sent = 0;

    // The test move: the program's own signal for the steps, at the default motion settings.
    d->dir = std::make_unique<QTemporaryDir>();
    MoveRequest request;
    // Converts the step count to millimetres with the default settings; a count below 1 becomes 1.
    // Example: 200 steps with 5 mm_rev and 200 steps_rev give 5 mm.
    request.distance_mm = double(std::max(steps, 1)) * request.settings.mm_rev /
                          request.settings.steps_rev;
    request.file = d->dir->filePath(QStringLiteral("Check.wav")).toStdString();
    ErrorSteps quiet;
    const MoveResult move = run_move(request, quiet);
    if (move.end != MoveResult::End::written) {
        return give_up(tr("The test move could not be made: %1")
                           .arg(quiet.error_text.isEmpty() ? QString::fromStdString(move.error)
                                                           : quiet.error_text));
    }
    // The move's own pulse count is what the recording is compared against, not the requested
    // steps.
    d->sent = move.pulses;

    // Opened before playback starts, so the recording already runs during the lead time.
    d->recorder = std::make_unique<Recorder>();
    if (const QString why = d->recorder->open(input); !why.isEmpty()) {
        return give_up(tr("The input %1 cannot be recorded: %2")
                           .arg(input.isEmpty() ? tr("(system default)") : input, why));
    }

    d->player = std::make_unique<MediaPlayer>();
    d->player->setOutputDevice(output);
    d->player->setFileName(QString::fromStdString(request.file));
    if (const QString why = d->player->openOutput(); !why.isEmpty()) return give_up(why);

    // Only the move's stop matters: a failure ends the test with the player's error, otherwise the
    // recording is allowed to catch up before counting.
    connect(d->player.get(), &MediaPlayer::stateChanged, this, [this, give_up](MediaPlayer::State s) {
        if (s != MediaPlayer::State::Stopped) return;
        if (d->player->failed()) return give_up(d->player->lastError());
        // An input may deliver what it heard in large blocks (a monitor of an output with a
        // long latency): wait until the recording reaches past the end of the move.
        const qint64 wanted =
            (d->recorder->elapsed_ms() + kTailMs) * player::kSampleRate / 1000;
        // Example: if 2000 ms have been recorded, wanted covers 2300 ms of frames; at a rate of
        // 48000 that is 110400 frames.
        d->waited.start();
        // Checks every 20 ms whether the recording has reached wanted, or the wait has run out,
        // before counting pulses.
        d->settle.callOnTimeout(this, [this, wanted] {
            if (d->recorder->frames() < wanted && d->waited.elapsed() < kMaxWaitMs) return;
            d->settle.stop();
            SoundCheckResult r;
            r.ran = true;
            r.sent = d->sent;
            r.arrived = d->recorder->pulses();
            r.exact = r.arrived == r.sent;
            r.output_rate = d->player->outputRate();
            r.message = sound_check_message(r.arrived, r.sent, r.output_rate);
            d->player.reset();
            d->recorder.reset();
            d->dir.reset();
            d->running = false;
            Q_EMIT finished(r);
        });
        d->settle.start(20);
    });
    // Playback waits kLeadMs so the recording starts with silence before the first step; a player
    // that is not Playing right after play() ends the test with its error.
    QTimer::singleShot(kLeadMs, this, [this, give_up] {
        d->player->play();
        if (d->player->state() != MediaPlayer::State::Playing) give_up(d->player->lastError());
    });
}

// Blocks in a local event loop until finished arrives, then returns that result.
SoundCheckResult run_sound_check(const QString& output, const QString& input, int steps) {
    SoundCheck check;
    SoundCheckResult result;
    QEventLoop loop;
    QObject::connect(&check, &SoundCheck::finished, &loop, [&](const SoundCheckResult& r) {
        result = r;
        loop.quit();
    });
    check.start(output, input, steps);
    loop.exec();
    return result;
}

}  // namespace kerf
