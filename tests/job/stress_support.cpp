// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "stress_support.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "synthesis/pulse_counter.h"

namespace kerf::test {

namespace {

std::int64_t env_number(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    return end && *end == '\0' && v > 0 ? v : fallback;
}

constexpr std::size_t kFragmentFrames = 441;  // 10 ms
constexpr std::size_t kRingFrames = 44100 * 10;
constexpr std::size_t kPulsesKept = 1 << 16;

}  // namespace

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

MonitorCounter::MonitorCounter(const QString& input) {
    // parec asks the server for a short fragment (10 ms); a record stream that does not ask
    // for it gets the server's default of seconds.
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string device = "--device=" + input.toStdString();
    const char* argv[] = {"parec", device.c_str(), "--latency-msec=10", "--format=s16le",
                          "--rate=44100", "--channels=2", "--raw", nullptr};
    const int spawned = posix_spawnp(&pid_, "parec", &actions, nullptr,
                                     const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        pid_ = -1;
        return;
    }
    fd_ = fds[0];
    alive_ = true;
    thread_ = std::thread([this] { run(); });
}

MonitorCounter::~MonitorCounter() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (thread_.joinable()) thread_.join();  // the pipe's end ends the thread
    if (fd_ >= 0) ::close(fd_);
}

bool MonitorCounter::wait_started(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (alive() && frames() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return frames() > 0;
}

std::chrono::steady_clock::duration MonitorCounter::quiet_for() const {
    return std::chrono::steady_clock::now() -
           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last_pulse_.load()));
}

std::optional<std::chrono::steady_clock::time_point> MonitorCounter::time_of_pulse(std::int64_t n) const {
    std::lock_guard lock(mutex_);
    const std::int64_t count = pulses_.load();
    if (!timed_ || n < 1 || n > count || count - n >= std::int64_t(kPulsesKept)) return std::nullopt;
    const std::int64_t frame = pulse_frames_[std::size_t(n) % kPulsesKept];
    return origin_ + std::chrono::microseconds(frame * 1000000 / 44100);
}

std::int64_t MonitorCounter::dump(const QString& path) const {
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

std::chrono::steady_clock::duration MonitorCounter::behind_for() const {
    return std::chrono::steady_clock::now() -
           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last_read_.load()));
}

void MonitorCounter::run() {
    PulseCounter<std::int64_t> counter;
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
                if (counter.count != before)
                    pulse_frames_[std::size_t(counter.count) % kPulsesKept] = first + std::int64_t(f);
                ring_[ring_at_] = left;
                ring_at_ = (ring_at_ + 1) % kRingFrames;
            }
            const auto origin = std::chrono::steady_clock::now() -
                                std::chrono::microseconds((first + std::int64_t(frames)) * 1000000 / 44100);
            if (!timed_ || origin < origin_) origin_ = origin;
            timed_ = true;
        }
        odd = have - frames * 4;
        std::memmove(bytes.data(), bytes.data() + frames * 4, odd);
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (counter.count != pulses_) last_pulse_ = now;
        last_read_ = now;
        pulses_ = counter.count;
        frames_ += std::int64_t(frames);
    }
    alive_ = false;
}

}  // namespace kerf::test
