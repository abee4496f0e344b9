// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "sound_server.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "test_files.h"

namespace kerf::test {

namespace {

// A connection to a unix socket; -1 when nobody listens there.
int connect_unix(const QString& path) {
    // QFile::encodeName gives the path in the local file name encoding, which the socket address
    // needs.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    // sun_path must hold the name and a closing zero, hence the >= test; addr was zeroed, so the
    // byte after the copied name is that zero. An empty name gives -1.
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof addr.sun_path) return -1;
    // SOCK_CLOEXEC keeps the descriptor out of child processes such as parecord and pactl.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
    // On failure the socket is closed here, so the caller gets only -1 and has nothing to release.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A file that cannot be opened reads as an empty string.
QString first_line(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

}  // namespace

// Only a unix: value yields a directory: the folder of the socket path after the 5-character
// prefix, so unix:/tmp/s/native gives /tmp/s. Any other value gives an empty string.
QString sound_server_dir() {
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (!server.startsWith(QStringLiteral("unix:"))) return {};
    return QFileInfo(server.mid(5)).absolutePath();
}

// The ear socket lies beside the server's socket; an empty directory gives an empty path, which
// connect_unix turns into -1.
QString ear_socket(const QString& server_dir) {
    return server_dir.isEmpty() ? QString() : QDir(server_dir).filePath(QStringLiteral("ear"));
}

// Reads the verdict in the directory's resamples file. exact gives an empty string; resamples
// gives a reason naming the first line of the started file, or the directory when that is empty;
// anything else, a missing file included, says nobody measured.
QString card_not_exact(const QString& server_dir) {
    const QString measured = first_line(QDir(server_dir).filePath(QStringLiteral("resamples")));
    if (measured == QStringLiteral("exact")) return {};
    if (measured == QStringLiteral("resamples")) {
        const QString how = first_line(QDir(server_dir).filePath(QStringLiteral("started")));
        return QStringLiteral("the sound server resamples on the way to the card (%1): its "
                              "samples are not the file's")
            .arg(how.isEmpty() ? server_dir : how);
    }
    return QStringLiteral("nobody measured whether the sound server in %1 resamples").arg(server_dir);
}

// The note is flushed at once so it stands in line with gtest's own output; on false the callers
// skip sample comparisons but keep their pulse counts.
bool samples_comparable(const QString& server_dir) {
    const QString why = card_not_exact(server_dir);
    if (why.isEmpty()) return true;
    std::printf("[   NOTE   ] samples not compared: %s\n", qPrintable(why));
    std::fflush(stdout);
    return false;
}

// Checks in order that PULSE_SERVER is set, that pactl info succeeds within 5 s, that the default
// sink is kerf_card, and that the ear accepts a connection; returns the first failure's message,
// or an empty string when all pass.
QString sound_server_problem() {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        return QStringLiteral(
            "PULSE_SERVER is not set; scripts/test starts the test sound server "
            "(scripts/test-sound-server prints the value)");
    }
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
        return QStringLiteral("no sound server answers at PULSE_SERVER=%1")
            .arg(qEnvironmentVariable("PULSE_SERVER"));
    }
    const QString info = QString::fromUtf8(pactl.readAllStandardOutput());
    if (!info.contains(QStringLiteral("Default Sink: kerf_card"))) {
        return QStringLiteral("the sound server's default sink is not kerf_card "
                              "(an old scripts/test-sound-server?)");
    }
    // The connection only shows that something listens; it is closed again at once.
    const int ear = connect_unix(ear_socket());
    if (ear < 0) {
        return QStringLiteral("the tests' ear does not listen at %1 (scripts/test-sound-server "
                              "starts it)")
            .arg(ear_socket());
    }
    ::close(ear);
    return {};
}

// Only the value 1 counts; unset or unparsable values read as 0.
bool sound_server_required() { return qEnvironmentVariableIntValue("KERF_SOUND_REQUIRED") == 1; }

// Records the device as 44100 Hz, 2-channel s16le WAV, the format every comparison here assumes.
// ForwardedErrorChannel lets parecord's errors show in the test log.
MonitorRecorder::MonitorRecorder(const QString& path, int latency_ms, const QString& device)
    : path_(path), latency_ms_(latency_ms), device_(device) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("parecord"),
                   {QStringLiteral("--device=%1").arg(device), QStringLiteral("--rate=44100"),
                    QStringLiteral("--channels=2"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--file-format=wav"),
                    QStringLiteral("--latency-msec=%1").arg(latency_ms), path});
}

// Reached with parecord still running when finish() was never called or did not stop it.
MonitorRecorder::~MonitorRecorder() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool MonitorRecorder::started() {
    if (!process_.waitForStarted(5000)) {
        why_ = QStringLiteral("parecord did not start: %1").arg(process_.errorString());
        return false;
    }
    // The file holds its header at once; samples follow when the stream runs.
    if (!QTest::qWaitFor([&] { return QFileInfo(path_).size() > 44 + 4 * 441; }, 10000)) {
        why_ = QStringLiteral("parecord records nothing from %1").arg(device_);
        return false;
    }
    return true;
}

WavData MonitorRecorder::finish() {
    // The sink renders on; what it rendered last reaches the recorder within its latency.
    QTest::qWait(latency_ms_ + 500);
    ::kill(pid_t(process_.processId()), SIGINT);
    if (!process_.waitForFinished(10000)) {
        why_ = QStringLiteral("parecord did not stop");
        return {};
    }
    return read_wav(path_.toStdString());
}

// When the connection fails, why_ is set and no thread starts, so started() and finish() see fd_ <
// 0; otherwise run() reads on its own thread until stopped.
CardRecorder::CardRecorder(const QString& path, const QString& socket) : path_(path) {
    fd_ = connect_unix(socket);
    if (fd_ < 0) {
        why_ = QStringLiteral("the tests' ear does not listen at %1").arg(socket);
        return;
    }
    thread_ = std::thread([this] { run(); });
}

// Shutting the socket down wakes the blocked read before the join; the descriptor is closed only
// after the join, so the thread never reads a closed descriptor.
CardRecorder::~CardRecorder() {
    stopping_ = true;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

// Reads 16-bit stereo, 4 bytes a frame, and appends only whole frames under the mutex; the bytes
// of a split frame move to the front of the buffer for the next read. With odd = 0 and 1001 bytes
// read, 250 frames are kept and 1 byte carries over.
void CardRecorder::run() {
    std::vector<char> bytes(4 * 1024);
    std::size_t odd = 0;  // bytes of a frame that came without the rest of it
    for (;;) {
        const ssize_t n = ::read(fd_, bytes.data() + odd, bytes.size() - odd);
        // read returns 0 at the end or after shutdown and less than 0 on error; once stopping_ is
        // set, the bytes of that last read are dropped.
        if (n <= 0 || stopping_) break;
        const std::size_t have = odd + std::size_t(n);
        const std::size_t frames = have / 4;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        const std::size_t at = samples_.size();
        samples_.resize(at + frames * 2);
        std::memcpy(samples_.data() + at, bytes.data(), frames * 4);
        // Estimates when frame 0 arrived: now minus the time all frames so far take at 44100 Hz,
        // so 44100 frames put the origin 1 s back. A late read only moves the estimate later, so
        // the earliest one is kept.
        const auto origin = now - std::chrono::microseconds(
                                      std::int64_t(samples_.size() / 2) * 1000000 / 44100);
        if (!timed_ || origin < origin_) origin_ = origin;
        timed_ = true;
        odd = have - frames * 4;
        std::memmove(bytes.data(), bytes.data() + frames * 4, odd);
    }
}

// Waits up to 5 s for more than 441 frames, 10 ms of sound.
bool CardRecorder::started() {
    if (fd_ < 0) return false;
    if (!QTest::qWaitFor([&] { return frames() > 441; }, 5000)) {
        why_ = QStringLiteral("the tests' ear hands out nothing");
        return false;
    }
    return true;
}

std::int64_t CardRecorder::frames() const {
    std::lock_guard lock(mutex_);
    return std::int64_t(samples_.size() / 2);
}

// A negative frame starts at frame 0.
std::vector<std::int16_t> CardRecorder::left_from(std::int64_t frame) const {
    std::lock_guard lock(mutex_);
    std::vector<std::int16_t> out;
    for (std::size_t i = std::size_t(std::max<std::int64_t>(frame, 0)) * 2; i < samples_.size(); i += 2)
        out.push_back(samples_[i]);
    return out;
}

// Frame 44100 lies 1 s after origin_; before the first read sets timed_, origin_ holds no
// estimate.
std::chrono::steady_clock::time_point CardRecorder::time_of(std::int64_t frame) const {
    std::lock_guard lock(mutex_);
    return origin_ + std::chrono::microseconds(frame * 1000000 / 44100);
}

// Waits settle_ms for the last sound to arrive, then stops the reader as the destructor does. A
// second call skips the wait and returns the same samples; without a connection it returns an
// empty stereo 44100 Hz recording.
WavData CardRecorder::finish(int settle_ms) {
    WavData wav;
    wav.channels = 2;
    wav.sample_rate = 44100;
    if (fd_ < 0) return wav;
    if (!stopping_) {
        QTest::qWait(settle_ms);
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        wav.samples = samples_;
    }
    if (!path_.isEmpty()) {
        // Two bytes for each 16-bit sample.
        const QByteArray data(reinterpret_cast<const char*>(wav.samples.data()),
                              qsizetype(wav.samples.size() * 2));
        write_file(path_, make_wav(WavShape{}, data));
    }
    return wav;
}

namespace {

// Windowed-sinc taps for the points a quarter, a half and three quarters of a sample on
// (the sample itself passes as it is): taps[p][k] weighs the sample k - kHalfTaps + 1 places
// from the point's left neighbour.
struct InterpolationTaps {
    double taps[DriverCounter::kPhases][2 * DriverCounter::kHalfTaps];
    InterpolationTaps() {
        constexpr int n = 2 * DriverCounter::kHalfTaps;
        const double pi = std::acos(-1.0);
        for (int p = 0; p < DriverCounter::kPhases; ++p) {
            for (int k = 0; k < n; ++k) {
                // x is tap k's distance in samples from the point; for p = 0 every x is a whole
                // number, so the sinc is 1 at x = 0 and 0 elsewhere and the sample passes as it
                // is.
                const double x = double(k - DriverCounter::kHalfTaps + 1) - double(p) / DriverCounter::kPhases;
                const double sinc = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
                // Blackman window over the taps' span.
                const double w = (x + DriverCounter::kHalfTaps) / (2.0 * DriverCounter::kHalfTaps);
                const double window = 0.42 - 0.5 * std::cos(2 * pi * w) + 0.08 * std::cos(4 * pi * w);
                taps[p][k] = sinc * window;
            }
        }
    }
};

// A function-local static, built once on first use even when several threads get here together.
const InterpolationTaps& interpolation_taps() {
    static const InterpolationTaps taps;
    return taps;
}

}  // namespace

// Builds the table when the counter is made rather than inside the first add().
DriverCounter::DriverCounter() { (void)interpolation_taps(); }

// One pulse for each swing from above +threshold to below -threshold; levels in between keep the
// state, so wobble around zero cannot count twice. The levels 2T, 0, -2T count one pulse, while
// -2T, 2T count none until the next fall.
void DriverCounter::step(double level) {
    if (level > threshold) {
        armed_ = true;
    } else if (armed_ && level < -threshold) {
        armed_ = false;
        ++count;
    }
}

void DriverCounter::add(std::int16_t left) {
    constexpr int n = 2 * kHalfTaps;
    // nonzero_ counts the nonzero samples in the history as the oldest is overwritten, so a silent
    // history skips the filter.
    nonzero_ += (left != 0) - (history_[at_] != 0);
    history_[at_] = left;
    at_ = (at_ + 1) % n;
    // The history holds samples -n+1 .. 0 (oldest at at_); the points lie between the
    // samples kHalfTaps-1 and kHalfTaps places back.
    if (nonzero_ == 0) {
        // With a non-negative threshold, step(0) neither arms nor counts; it stands in for the
        // points of a silent stretch.
        step(0);
        return;
    }
    const InterpolationTaps& t = interpolation_taps();
    // Each sample adds kPhases points between two older samples, so a peak that falls between
    // samples still crosses the threshold.
    for (int p = 0; p < kPhases; ++p) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += t.taps[p][k] * history_[(at_ + k) % n];
        step(sum);
    }
}

// 2 × kHalfTaps zeros push the last real samples through the filter, so a final fall below
// -threshold is counted.
void DriverCounter::finish() {
    for (int i = 0; i < 2 * kHalfTaps; ++i) add(0);
}

// Only the left channel counts: every channels-th sample from 0. With channels <= 0 nothing is
// added and the result is 0.
std::int64_t driver_pulses(const WavData& wav, int threshold) {
    DriverCounter counter;
    counter.threshold = threshold;
    for (std::size_t i = 0; wav.channels > 0 && i < wav.samples.size(); i += std::size_t(wav.channels))
        counter.add(wav.samples[i]);
    counter.finish();
    return counter.count;
}

// The longest quiet run, in ms, between the first and the last left sample at or above
// kDriverThreshold, where quiet means below a quarter of it; 441 quiet frames at 44100 Hz give 10
// ms. Silence before the first sound and after the last one is not counted, and no sound gives 0.
double longest_inner_silence_ms(const WavData& wav) {
    if (wav.channels < 1 || wav.sample_rate <= 0) return 0;
    std::int64_t first = -1, last = -1, run = 0, longest = 0;
    const std::int64_t frames = wav.frames();
    for (std::int64_t f = 0; f < frames; ++f) {
        if (std::abs(int(wav.samples[std::size_t(f * wav.channels)])) >= kDriverThreshold) {
            if (first < 0) first = f;
            last = f;
        }
    }
    for (std::int64_t f = first; first >= 0 && f <= last; ++f) {
        const bool quiet =
            std::abs(int(wav.samples[std::size_t(f * wav.channels)])) < kDriverThreshold / 4;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) * 1000.0 / wav.sample_rate;
}

// Frames with any nonzero channel form stretches [begin, end); a new one starts when the gap since
// the last sound is more than min_gap frames. With min_gap 441 and sound at frame 100, sound at
// 542 starts a new stretch, while sound at 541 extends the old one. Only exact zeros count as
// silence.
std::vector<Stretch> sound_stretches(const WavData& wav, std::int64_t min_gap) {
    std::vector<Stretch> out;
    const std::int64_t frames = wav.frames();
    std::int64_t last_sound = -1;
    for (std::int64_t f = 0; f < frames; ++f) {
        bool silent = true;
        for (int c = 0; c < wav.channels; ++c)
            silent = silent && wav.samples[f * wav.channels + c] == 0;
        if (silent) continue;
        if (out.empty() || f - last_sound > min_gap) out.push_back({f, f + 1});
        out.back().end = f + 1;
        last_sound = f;
    }
    return out;
}

std::vector<std::int16_t> left_channel(const WavData& wav, std::int64_t begin, std::int64_t end) {
    std::vector<std::int16_t> out;
    // The range is cut at the end of the recording.
    for (std::int64_t f = begin; f < end && f < wav.frames(); ++f) {
        out.push_back(wav.samples[f * wav.channels]);
    }
    return out;
}

}  // namespace kerf::test
