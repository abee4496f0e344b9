// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "stress_support.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "sound_server.h"


namespace kerf::test {

namespace {

// Accepts only a whole string of decimal digits with a positive value. Unset, empty, trailing
// characters such as "12x", 0 or negative values all give the fallback.
std::int64_t env_number(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    return end && *end == '\0' && v > 0 ? v : fallback;
}

// kRingFrames is ten seconds of frames, and kPulsesKept is 65536 pulse positions, indexed by pulse
// count modulo that size.
constexpr std::size_t kFragmentFrames = 441;  // 10 ms
constexpr std::size_t kRingFrames = 44100 * 10;
constexpr std::size_t kPulsesKept = 1 << 16;

}  // namespace

// A positive KERF_STRESS_SEED wins outright. Otherwise the seeds are 1..walks, optionally thinned
// by a shard: with 10 walks and shard 1/3, (seed-1)%3==1 keeps seeds 2, 5 and 8. A shard text that
// fails to parse, or has i not below n, is ignored and every seed is returned.
std::vector<std::uint64_t> stress_seeds(int default_walks) {
    if (const std::int64_t seed = env_number("KERF_STRESS_SEED", 0); seed > 0)
        return {std::uint64_t(seed)};
    std::vector<std::uint64_t> seeds(std::size_t(env_number("KERF_STRESS_WALKS", default_walks)));
    std::iota(seeds.begin(), seeds.end(), std::uint64_t{1});
    // KERF_STRESS_SHARD=i/n: every n-th seed from the (i+1)-th, so that n processes share
    // the walks.
    unsigned shard = 0, shards = 0;
    if (const char* text = std::getenv("KERF_STRESS_SHARD");
        text && std::sscanf(text, "%u/%u", &shard, &shards) == 2 && shards > 0 && shard < shards) {
        std::vector<std::uint64_t> mine;
        for (std::uint64_t seed : seeds)
            if ((seed - 1) % shards == shard) mine.push_back(seed);
        return mine;
    }
    return seeds;
}

int stress_steps(int default_steps) { return int(env_number("KERF_STRESS_STEPS", default_steps)); }

// Draws r in [0, total) and subtracts weights until r falls inside one. For {3,1,2}, r=4 becomes 1
// after index 0 and 0 after index 1, so index 2 is returned.
std::size_t Dice::pick(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    int r = below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return i;
        r -= weights[i];
    }
    return weights.size() - 1;
}

// Any failure (an empty name, a name with no room for sun_path's terminator, or a failed socket or
// connect) leaves fd_ at -1 and alive_ false and starts no thread. alive_ is set before the thread
// starts, so wait_started does not give up at once.
CardCounter::CardCounter(const QString& ear_socket) {
    const QByteArray name = ear_socket.toLocal8Bit();
    sockaddr_un addr{};
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof addr.sun_path) return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    alive_ = true;
    thread_ = std::thread([this] { run(); });
}

// shutdown makes the blocked read return, so run leaves its loop. The descriptor is closed only
// after the join, so the thread never reads a closed descriptor.
CardCounter::~CardCounter() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // ends the thread's read
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

// Polls every 5 ms and stops early once the reading thread has ended.
bool CardCounter::wait_started(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (alive() && frames() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return frames() > 0;
}

std::chrono::steady_clock::duration CardCounter::quiet_for() const {
    return std::chrono::steady_clock::now() -
           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last_pulse_.load()));
}

// Empty before the first read, for n outside 1..count, or once 65536 later pulses have overwritten
// slot n. Frames are turned into time at 44100 Hz, so frame 44100 is one second after origin_.
std::optional<std::chrono::steady_clock::time_point> CardCounter::time_of_pulse(std::int64_t n) const {
    std::lock_guard lock(mutex_);
    const std::int64_t count = pulses_.load();
    if (!timed_ || n < 1 || n > count || count - n >= std::int64_t(kPulsesKept)) return std::nullopt;
    const std::int64_t frame = pulse_frames_[std::size_t(n) % kPulsesKept];
    return origin_ + std::chrono::microseconds(frame * 1000000 / 44100);
}

// Writes the held samples oldest first, starting held slots behind ring_at_. With 500000 frames
// recorded and 441000 held, it returns 59000. Before any read the ring is empty, held is 0, and
// the max avoids a modulo by zero. A file that fails to open is skipped, but the start frame is
// still returned.
std::int64_t CardCounter::dump(const QString& path) const {
    std::lock_guard lock(mutex_);
    const std::int64_t total = frames_.load();
    const std::size_t held = std::size_t(std::min<std::int64_t>(total, std::int64_t(ring_.size())));
    if (FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb")) {
        const std::size_t first = (ring_at_ + ring_.size() - held) % std::max<std::size_t>(ring_.size(), 1);
        for (std::size_t i = 0; i < held; ++i)
            std::fwrite(&ring_[(first + i) % ring_.size()], sizeof(std::int16_t), 1, f);
        std::fclose(f);
    }
    return total - std::int64_t(held);
}

std::chrono::steady_clock::duration CardCounter::behind_for() const {
    return std::chrono::steady_clock::now() -
           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last_read_.load()));
}

namespace {


}  // namespace

// Reads at most one 10 ms fragment of stereo 16-bit bytes, four per frame. A partial frame is kept
// at the front for the next read. The ring and pulse arrays are allocated under the lock on the
// first read.
void CardCounter::run() {
    DriverCounter counter;  // as the motor driver counts the card's output
    std::vector<std::int16_t> buffer(kFragmentFrames * 2);
    std::size_t odd = 0;  // bytes of a frame that came without the rest of it
    std::vector<char> bytes(buffer.size() * sizeof(std::int16_t));
    for (;;) {
        const ssize_t n = ::read(fd_, bytes.data() + odd, bytes.size() - odd);
        if (n <= 0) break;
        const std::size_t have = odd + std::size_t(n);
        const std::size_t frames = have / 4;
        {
            std::lock_guard lock(mutex_);
            if (ring_.empty()) {
                ring_.resize(kRingFrames);
                pulse_frames_.resize(kPulsesKept);
            }
            const std::int64_t first = frames_.load();
            for (std::size_t f = 0; f < frames; ++f) {
                std::int16_t left;
                std::memcpy(&left, bytes.data() + f * 4, sizeof left);
                const std::int64_t before = counter.count;
                counter.add(left);
                // A change in count marks a pulse. It is stored in the same slot that
                // time_of_pulse reads, at its frame less the counter's kDelay.
                if (counter.count != before)
                    pulse_frames_[std::size_t(counter.count) % kPulsesKept] =
                        first + std::int64_t(f) - DriverCounter::kDelay;
                ring_[ring_at_] = left;
                ring_at_ = (ring_at_ + 1) % kRingFrames;
            }
            // Each read's origin is now, less the playing time of every frame so far. The earliest
            // estimate is kept, because a read can only arrive late.
            const auto origin = std::chrono::steady_clock::now() -
                                std::chrono::microseconds((first + std::int64_t(frames)) * 1000000 / 44100);
            if (!timed_ || origin < origin_) origin_ = origin;
            timed_ = true;
        }
        odd = have - frames * 4;
        std::memmove(bytes.data(), bytes.data() + frames * 4, odd);
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // last_pulse_ moves only when this read added pulses, which is why it is compared before
        // pulses_ is updated.
        if (counter.count != pulses_) last_pulse_ = now;
        last_read_ = now;
        pulses_ = counter.count;
        frames_ += std::int64_t(frames);
    }
    // Reached on end of stream or a read error, including the shutdown from the destructor.
    alive_ = false;
}

}  // namespace kerf::test
