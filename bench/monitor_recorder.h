// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The test sink's monitor, recorded in small fragments on a thread of its own, each stamped
// with the moment it arrived, so that every recorded frame has a time on the same clock as
// the program's own events; and the stretches of sound in it, and their pulses.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "synthesis/wav_reader.h"

namespace kerf::bench {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

// Records the monitor on a thread of its own; left channel only.
class Recorder {
  public:
    bool start(const char* device) {
        pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = kRate * 4 / 200;  // 5 ms
        int error = 0;
        pa_ = pa_simple_new(nullptr, "kerf latency bench", PA_STREAM_RECORD, device, "monitor",
                            &spec, nullptr, &attr, &error);
        if (!pa_) {
            std::fprintf(stderr, "cannot record %s: %s\n", device, pa_strerror(error));
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
        pa_ = nullptr;
    }
    ~Recorder() { stop(); }

    // The moment frame f was at the sink: no later than the arrival of any fragment that
    // holds it, minus the frames recorded after it.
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
        std::vector<std::int16_t> buf(2 * (kRate / 200));  // whole frames, 5 ms
        bool first = true;
        while (running_) {
            int error = 0;
            if (pa_simple_read(pa_, buf.data(), buf.size() * 2, &error) < 0) break;
            const auto now = Clock::now();
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < buf.size(); i += 2) left.push_back(buf[i]);
            const auto origin =
                now - std::chrono::microseconds(std::int64_t(left.size()) * 1000000 / kRate);
            if (first || origin < origin_) origin_ = origin;
            first = false;
        }
    }
    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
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

inline std::int64_t pulses(const std::vector<std::int16_t>& s, std::int64_t begin, std::int64_t end) {
    kerf::WavData w;
    w.channels = 1;
    w.sample_rate = kRate;
    w.samples.assign(s.begin() + begin, s.begin() + std::min<std::int64_t>(end + 4410, s.size()));
    return kerf::count_pulses(w);
}

}  // namespace kerf::bench
