// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// How far ahead of the sink the player keeps a long move queued, and whether the move
// arrives whole, on an idle or a loaded machine. A move is played into the test sound
// server's default output (scripts/bench starts it); every 10 ms the frames handed to the
// server and not yet confirmed played are read. Reports the smallest and the median
// look-ahead in milliseconds and how many moves arrived whole by the server's count.
//
//   kerf_feed_ahead_bench [SECONDS [ROUNDS [BUSY]]]   defaults: 20 s, 1 round, 0 busy loops
//
// Target: every move arrives whole, and the look-ahead never falls below 500 ms once the
// move runs. Exit status 3 when missed, 2 when the bench cannot run.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "pulse_output.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTargetMs = 500;

QByteArray sine_signal(double seconds) {
    const qint64 frames = qint64(seconds * kRate);
    QByteArray out(frames * 4, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    for (qint64 i = 0; i < frames; ++i) {
        const auto v = qint16(std::lround(30000 * std::sin(2 * M_PI * 2000.0 * double(i) / kRate)));
        const auto w = qint16(-v);
        p[i * 4] = quint8(v & 0xff);
        p[i * 4 + 1] = quint8((v >> 8) & 0xff);
        p[i * 4 + 2] = quint8(w & 0xff);
        p[i * 4 + 3] = quint8((w >> 8) & 0xff);
    }
    return out;
}

void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    const int busy = argc > 3 ? std::atoi(argv[3]) : 0;

    std::atomic<bool> done{false};
    std::vector<std::thread> loops;
    for (int i = 0; i < busy; ++i) {
        loops.emplace_back([&done] {
            volatile unsigned long x = 0;
            while (!done.load(std::memory_order_relaxed)) x = x + 1;
        });
    }

    kerf::player::PulseOutput output([] {});
    if (const QString why = output.open({}, {}); !why.isEmpty()) {
        std::fprintf(stderr, "no output: %s\n", why.toStdString().c_str());
        done = true;
        for (auto& t : loops) t.join();
        return 2;
    }
    const QByteArray signal = sine_signal(seconds);
    const qint64 frames = signal.size() / 4;
    int whole = 0;
    double worst_min = 1e9;
    std::vector<double> medians;
    for (int r = 0; r < rounds; ++r) {
        output.start(signal, 1.0);
        std::vector<double> ahead;
        kerf::player::Progress p;
        while (!(p = output.progress()).ended) {
            wait_ms(10);
            // While more than the whole look-ahead (3 s) of the move is still to come.
            if (p.played > 0 && p.played < frames - 7 * kRate / 2)
                ahead.push_back(double(output.queued_ahead()) * 1000.0 / kRate);
        }
        const bool arrived = !p.failed && p.played == frames;
        whole += arrived ? 1 : 0;
        std::sort(ahead.begin(), ahead.end());
        const double min = ahead.empty() ? 0 : ahead.front();
        const double median = ahead.empty() ? 0 : ahead[ahead.size() / 2];
        worst_min = std::min(worst_min, min);
        medians.push_back(median);
        std::printf("round %d: %s, look-ahead min %.0f ms, median %.0f ms%s%s\n", r + 1,
                    arrived ? "arrived whole" : "did NOT arrive", min, median,
                    p.error.isEmpty() ? "" : ": ", p.error.toStdString().c_str());
        std::fflush(stdout);
        if (!output.is_open()) output.open({}, {});
    }
    done = true;
    for (auto& t : loops) t.join();
    std::sort(medians.begin(), medians.end());
    std::printf("feed ahead: %.0f s moves, %d busy loops: %d of %d arrived whole; look-ahead "
                "min %.0f ms, median %.0f ms (target: all whole, min >= %.0f ms)\n",
                seconds, busy, whole, rounds, worst_min, medians[medians.size() / 2], kTargetMs);
    return whole == rounds && worst_min >= kTargetMs ? 0 : 3;
}
