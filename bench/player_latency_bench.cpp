// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// How long the operator waits on the player, measured where the motor driver listens: the
// test server's card, heard at the tests' ear as it plays, so every frame heard has a time on
// the same clock as play() and the end report.
//   start: play() to the first frame of the move at the card
//   end:   the last frame of the move at the card to the player's end (state Stopped)
// Cases: the first move (the output not open yet) and the moves after it. Every move's
// recording must hold exactly the file's pulses. Needs the test sound server (scripts/bench).
//
// Targets: median start and end within 100 ms. Exit status 3 when a target is missed or a
// move is not exact, 2 when the bench cannot run.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "media_player.h"
#include "synthesis/move.h"
#include "synthesis/move_steps.h"
#include "synthesis/wav_reader.h"
#include "card_recorder.h"

namespace {

using kerf::bench::Clock;
using kerf::bench::kRate;
using kerf::bench::Recorder;
using kerf::bench::Stretch;
using kerf::bench::pulses;
using kerf::bench::stretches;
constexpr double kTargetMs = 100;
constexpr int kRounds = 8;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Stats {
    double median, max;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.empty() ? 0 : v[v.size() / 2], v.empty() ? 0 : v.back()};
}

void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 2;

    // A fill move and a pin move at the default settings, as a job plays them.
    struct File {
        QString path;
        std::int64_t pulses;
    };
    std::vector<File> files;
    for (double mm : {3.2, 10.0}) {
        kerf::MoveRequest request;
        request.distance_mm = mm;
        request.file = dir.filePath(QStringLiteral("move%1.wav").arg(files.size())).toStdString();
        kerf::QuietSteps steps;
        const kerf::MoveResult r = kerf::run_move(request, steps);
        if (r.end != kerf::MoveResult::End::written) return 2;
        files.push_back({QString::fromStdString(request.file), r.pulses});
    }

    Recorder recorder;
    if (!recorder.start(kerf::bench::ear_socket())) return 2;
    // Let the card play out whatever the sink held before.
    wait_ms(500);
    const std::int64_t skip = recorder.frames();

    kerf::MediaPlayer player;
    std::vector<Clock::time_point> play_at, end_at;
    for (int round = 0; round < kRounds; ++round) {
        player.setFileName(files[round % files.size()].path);
        if (!player.hasMedia()) return 2;
        QEventLoop loop;
        const auto c = QObject::connect(&player, &kerf::MediaPlayer::stateChanged, &loop,
                                        [&](kerf::MediaPlayer::State s) {
                                            if (s == kerf::MediaPlayer::State::Stopped) {
                                                end_at.push_back(Clock::now());
                                                loop.quit();
                                            }
                                        });
        play_at.push_back(Clock::now());
        player.play();
        if (player.state() != kerf::MediaPlayer::State::Playing) {
            std::fprintf(stderr, "the player did not start: %s\n",
                         player.lastError().toUtf8().constData());
            return 2;
        }
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(c);
        if (end_at.size() != play_at.size() || player.failed()) {
            std::fprintf(stderr, "move %d did not end well: %s\n", round,
                         player.lastError().toUtf8().constData());
            return 2;
        }
        wait_ms(400);  // the operator's click on Continue comes later still
    }
    wait_ms(300);
    recorder.stop();

    // Sound from before the first move (another program's, or the sink's last block) is not
    // counted.
    std::vector<Stretch> found;
    for (const Stretch& st : stretches(recorder.left, 2205)) {
        if (st.begin >= skip && recorder.time_of(st.begin) >= play_at.front()) found.push_back(st);
    }
    if (found.size() != std::size_t(kRounds)) {
        std::fprintf(stderr, "%zu moves found in the recording, %d played\n", found.size(),
                     kRounds);
        for (const Stretch& st : found)
            std::fprintf(stderr, "  frames %lld to %lld\n", (long long)st.begin, (long long)st.end);
        return 2;
    }
    std::vector<double> first_start, start, end;
    int inexact = 0;
    for (int i = 0; i < kRounds; ++i) {
        const double s = ms_between(play_at[i], recorder.time_of(found[i].begin));
        const double e = ms_between(recorder.time_of(found[i].end), end_at[i]);
        (i == 0 ? first_start : start).push_back(s);
        end.push_back(e);
        const std::int64_t heard = pulses(recorder.left, found[i].begin, found[i].end);
        const std::int64_t want = files[i % files.size()].pulses;
        if (heard != want) {
            ++inexact;
            std::printf("  move %d: %lld pulses heard, %lld in the file\n", i, (long long)heard,
                        (long long)want);
        }
    }
    const Stats fs = stats(first_start), ss = stats(start), es = stats(end);
    std::printf("Player latency at the card (%d moves, ms: median / max)\n", kRounds);
    std::printf("  play() to the first step, first move:   %8.1f\n", fs.median);
    std::printf("  play() to the first step, later moves:  %8.1f / %8.1f   (target %.0f)\n",
                ss.median, ss.max, kTargetMs);
    std::printf("  last step to the end report:            %8.1f / %8.1f   (target %.0f)\n",
                es.median, es.max, kTargetMs);
    std::printf("  moves with a pulse too many or too few: %d of %d\n", inexact, kRounds);
    const bool met = ss.median <= kTargetMs && es.median <= kTargetMs && inexact == 0;
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return met ? 0 : 3;
}
