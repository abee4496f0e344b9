// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Time from a click on the run button to the start of the player, in the real window with
// the real worker and player: for a cached file (replayed as it is) and for a new 100 mm move
// at the default motion settings (planned, written, then started). The new move's time is
// split into its preparation (click to the writer's done step) and the hand-over after it.
// Also shown: when the first signal frame was reported played (the sound server's start-up
// lies in it). Needs a sound server (scripts/bench starts the test server).
//
// Targets: a cached file starts within 150 ms of the click; a new move within 150 ms plus
// its preparation. Exit status 3 when a target is missed, 2 when the bench cannot run.

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "window_home.h"
#include "main_window.h"
#include "engine.h"
#include "application.h"
#include "frameUnit.h"
#include "image_button.h"
#include "kerf_resources.h"
#include "tab_control.h"
#include "find_control.h"

using kerf::test::control;

namespace {

constexpr double kTargetMs = 150;
constexpr int kRounds = 5;

// When the banner shows the writer's "Moving, do not cut" (the done step).
class DoneWatch : public QObject {
  public:
    DoneWatch(QLabel* label, QElapsedTimer& clock) : label_(label), clock_(clock) {
        label->installEventFilter(this);
    }
    qint64 at = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint && at < 0 &&
            label_->text() == QStringLiteral("Moving, do not cut"))
            at = clock_.nsecsElapsed();
        return false;
    }

  private:
    QLabel* label_;
    QElapsedTimer& clock_;
};

struct Sample {
    double start_ms = 0;  // click to play()
    double done_ms = 0;   // click to the done step (new moves)
    double sound_ms = 0;  // click to the first frame reported played
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// Runs the event loop as the program does (waking for every event) until done() holds.
template <typename Done>
bool wait_until(Done done, int timeout_ms) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    poll.start();
    if (!done()) loop.exec();
    return done();
}

struct Stats {
    double median, max;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The default motion settings; the Move tab open.
    if (!kerf::bench::prepare_window_home(home, "distance=100\n")) return 2;
    kerf::Application app(argc, argv);
    kerf::init_resources();

    const kerf::Engine engine = kerf::make_engine();
    kerf::MainWindow w(*engine.job, engine.settings_file);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 2;
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));

    QElapsedTimer clock;
    clock.start();
    qint64 playing_at = -1;
    QObject::connect(&w.job().player(), &kerf::MediaPlayer::stateChanged, &w,
                     [&](kerf::MediaPlayer::State state) {
                         if (state == kerf::MediaPlayer::State::Playing && playing_at < 0)
                             playing_at = clock.nsecsElapsed();
                     });

    // One move: click, wait for the player's start and its first frame, then Stop.
    const auto measure = [&](bool cached, Sample& s) -> bool {
        DoneWatch done(control<QLabel>(w, "cutlabel"), clock);
        playing_at = -1;
        const qint64 click = clock.nsecsElapsed();
        QTest::mouseClick(control<kerf::ImageButton>(w, "homebutton"), Qt::LeftButton);
        if (!wait_until([&] { return playing_at >= 0; }, 60000)) {
            std::fprintf(stderr, "the player did not start: %s\n",
                         control<QLabel>(w, "cutlabel")->text().toUtf8().constData());
            return false;
        }
        if (!wait_until([&] { return w.job().player().currentTime() > 0; }, 20000)) return false;
        s.sound_ms = ms(clock.nsecsElapsed() - click);
        s.start_ms = ms(playing_at - click);
        s.done_ms = cached ? 0 : ms(done.at - click);
        if (!cached && done.at < 0) return false;
        QTest::mouseClick(control<kerf::ImageButton>(w, "Homequit"), Qt::LeftButton);
        wait_until([] { return false; }, 200);
        return true;
    };

    std::vector<double> cached_start, new_start, new_prep, new_handover, cached_sound, new_sound;
    for (int round = 0; round < kRounds; ++round) {
        // A distance of its own each round (100 mm and ten steps more each time): the file is
        // built anew; the same distance again replays it.
        control<TFrame1>(w, "distance")->setText(QString::number(100 + 0.01 * round, 'f', 2));
        Sample fresh, again;
        if (!measure(false, fresh) || !measure(true, again)) return 2;
        new_start.push_back(fresh.start_ms);
        new_prep.push_back(fresh.done_ms);
        new_handover.push_back(fresh.start_ms - fresh.done_ms);
        new_sound.push_back(fresh.sound_ms);
        cached_start.push_back(again.start_ms);
        cached_sound.push_back(again.sound_ms);
    }

    const Stats cs = stats(cached_start), ns = stats(new_start), np = stats(new_prep),
                nh = stats(new_handover), csd = stats(cached_sound), nsd = stats(new_sound);
    std::printf("Click on the run button to the player's start (%d rounds, ms: median / max)\n",
                kRounds);
    std::printf("  cached file:          %8.1f / %8.1f   (target %.0f)\n", cs.median, cs.max,
                kTargetMs);
    std::printf("  new 100 mm move:      %8.1f / %8.1f\n", ns.median, ns.max);
    std::printf("    of it preparation:  %8.1f / %8.1f\n", np.median, np.max);
    std::printf("    after preparation:  %8.1f / %8.1f   (target %.0f)\n", nh.median, nh.max,
                kTargetMs);
    std::printf("Click to the first signal frame played (sound server start-up included)\n");
    std::printf("  cached file:          %8.1f / %8.1f\n", csd.median, csd.max);
    std::printf("  new 100 mm move:      %8.1f / %8.1f\n", nsd.median, nsd.max);

    const bool met = cs.max <= kTargetMs && nh.max <= kTargetMs;
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return met ? 0 : 3;
}
