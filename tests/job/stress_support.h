// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// What the seeded random walks over the job engine share: the seeds to run, and a counter of
// the step pulses the test server's card plays, counted as they arrive at its ear.
//
//   KERF_STRESS_SEED=n      one walk with this seed (a failing walk prints its seed)
//   KERF_STRESS_WALKS=n     how many walks (seeds 1..n); the test's own count otherwise
//   KERF_STRESS_SHARD=i/n   only every n-th of those seeds, from seed i+1 (i from 0)
//   KERF_STRESS_STEPS=n     steps per walk
//   KERF_STRESS_DEBUG=1     the time each kind of step took, and every count at the card

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace kerf::test {

// The seeds of the walks: KERF_STRESS_SEED alone, or 1..KERF_STRESS_WALKS (default walks).
std::vector<std::uint64_t> stress_seeds(int default_walks);
int stress_steps(int default_steps);

// Listens to a card at its ear (the socket of kerf-test-ear) and counts the step pulses on a
// thread of its own as a motor driver's input does: a fall from above +4000 to below -4000 on
// the left channel. When the ear goes, the recording ends (alive() false).
class CardCounter {
  public:
    explicit CardCounter(const QString& ear_socket);
    ~CardCounter();
    CardCounter(const CardCounter&) = delete;
    CardCounter& operator=(const CardCounter&) = delete;

    bool alive() const { return alive_.load(); }
    // Waits until the first samples arrive; false when none came.
    bool wait_started(int timeout_ms);
    std::int64_t pulses() const { return pulses_.load(); }
    // Frames recorded so far (the clock of the recording).
    std::int64_t frames() const { return frames_.load(); }
    // When the card played the n-th pulse counted (1 for the first), on the steady clock: no
    // later than the arrival of the bytes that held it, less the frames heard after it.
    // Empty when it is not known (yet, or any more).
    std::optional<std::chrono::steady_clock::time_point> time_of_pulse(std::int64_t n) const;
    // Writes the last seconds recorded (left channel, 16-bit raw, 44100 Hz) to a file, for a
    // failing walk; returns the absolute frame of its first sample.
    std::int64_t dump(const QString& path) const;
    // How long no pulse has arrived.
    std::chrono::steady_clock::duration quiet_for() const;
    // How long no samples have arrived: more than a few milliseconds means the recording is
    // behind the card (a busy machine), and a quiet stretch says nothing.
    std::chrono::steady_clock::duration behind_for() const;

  private:
    void run();
    int fd_ = -1;
    std::atomic<bool> alive_{false};
    std::atomic<std::int64_t> pulses_{0};
    std::atomic<std::int64_t> frames_{0};
    std::atomic<std::chrono::steady_clock::rep> last_pulse_{0};
    std::atomic<std::chrono::steady_clock::rep> last_read_{0};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> ring_;  // the last seconds, left channel
    std::size_t ring_at_ = 0;
    std::vector<std::int64_t> pulse_frames_;  // the frame of each of the last pulses
    bool timed_ = false;
    std::chrono::steady_clock::time_point origin_;  // when frame 0 was at the sink
    std::thread thread_;
};

// A small random source with the helpers a walk needs.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    // An index chosen by weight.
    std::size_t pick(const std::vector<int>& weights);

  private:
    std::mt19937_64 engine_;
};

}  // namespace kerf::test
