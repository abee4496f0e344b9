// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// What the test server's card plays, heard at the tests' ear (scripts/test-sound-server) on
// a thread of its own: the ear hands out each frame as the card plays it, so every frame
// heard has a time on the same clock as the program's own events. And the stretches of
// sound in it, and their pulses as a motor driver counts them.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kerf::bench {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

// The ear's socket: KERF_BENCH_EAR, or beside the server's socket named by PULSE_SERVER
// (unix:<folder>/native).
inline std::string ear_socket() {
    if (const char* ear = std::getenv("KERF_BENCH_EAR"); ear && *ear) return ear;
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || std::strncmp(server, "unix:", 5) != 0) return {};
    std::string path = server + 5;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("ear") : path.substr(0, slash + 1) + "ear";
}

// Listens to the ear on a thread of its own; left channel only.
class Recorder {
  public:
    bool start(const std::string& socket) {
        sockaddr_un addr{};
        if (socket.empty() || socket.size() >= sizeof addr.sun_path) {
            std::fprintf(stderr, "no ear to listen to (PULSE_SERVER or KERF_BENCH_EAR)\n");
            return false;
        }
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            std::fprintf(stderr, "the tests' ear does not listen at %s\n", socket.c_str());
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    ~Recorder() { stop(); }

    // The moment the card played frame f: no later than the arrival of the bytes that hold
    // it, minus the frames heard after it.
    Clock::time_point time_of(std::int64_t f) const {
        return origin_ + std::chrono::microseconds(f * 1000000 / kRate);
    }
    std::vector<std::int16_t> left;
    std::int64_t frames() {
        std::lock_guard lock(mutex_);
        return std::int64_t(left.size());
    }

  private:
    std::mutex mutex_;
    void run() {
        std::vector<char> bytes(4 * (kRate / 200));  // 5 ms
        std::size_t odd = 0;
        bool first = true;
        for (;;) {
            const ssize_t n = ::read(fd_, bytes.data() + odd, bytes.size() - odd);
            if (n <= 0) break;
            const auto now = Clock::now();
            const std::size_t have = odd + std::size_t(n);
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i + 4 <= have; i += 4) {
                std::int16_t v;
                std::memcpy(&v, bytes.data() + i, sizeof v);
                left.push_back(v);
            }
            odd = have % 4;
            std::memmove(bytes.data(), bytes.data() + have - odd, odd);
            const auto origin =
                now - std::chrono::microseconds(std::int64_t(left.size()) * 1000000 / kRate);
            if (first || origin < origin_) origin_ = origin;
            first = false;
        }
    }
    int fd_ = -1;
    std::thread thread_;
    Clock::time_point origin_;
};

struct Stretch {
    std::int64_t begin, end;
};
inline std::vector<Stretch> stretches(const std::vector<std::int16_t>& s, std::int64_t gap) {
    std::vector<Stretch> out;
    std::int64_t last = -gap - 1;
    for (std::int64_t i = 0; i < std::int64_t(s.size()); ++i) {
        if (s[i] == 0) continue;
        if (out.empty() || i - last > gap) out.push_back({i, i + 1});
        out.back().end = i + 1;
        last = i;
    }
    return out;
}

// Pulses in frames [begin, end + 100 ms) as a motor driver's input counts them: a fall from
// above +4000 to below -4000 (the signal swings to +-30000; a resampler's ripples stay
// inside).
inline std::int64_t pulses(const std::vector<std::int16_t>& s, std::int64_t begin, std::int64_t end) {
    constexpr int kThreshold = 4000;
    std::int64_t count = 0;
    bool armed = false;
    const std::int64_t stop = std::min<std::int64_t>(end + 4410, std::int64_t(s.size()));
    for (std::int64_t i = begin; i < stop; ++i) {
        if (s[i] > kThreshold) {
            armed = true;
        } else if (armed && s[i] < -kThreshold) {
            armed = false;
            ++count;
        }
    }
    return count;
}

}  // namespace kerf::bench
