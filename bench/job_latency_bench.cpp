// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// How long the operator waits on a job, through the real window, measured where the motor
// driver listens (the test server's card, heard at the tests' ear):
//   click:   the click on the run button (Start, Continue) to the move's first step
//   arrival: the move's last step to the banner's "Make the cut now"
// A job of several moves at the default motion settings is run twice: the first time its
// files are made (the first move of each kind is new, the others replay it), the second time
// every move replays its cached file. Every move's recording must hold exactly the file's
// pulses. Needs a sound server (scripts/bench starts the test server).
//
// Targets: medians of click (cached) and arrival within 100 ms. Exit status 3 when a target
// is missed or a move is not exact, 2 when the bench cannot run.

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "window_home.h"
#include "main_window.h"
#include "engine.h"
#include "application.h"
#include "image_button.h"
#include "kerf_resources.h"
#include "card_recorder.h"
#include "synthesis/wav_reader.h"
#include "tab_control.h"
#include "find_control.h"

using kerf::test::control;

namespace {

using kerf::bench::Clock;
using kerf::bench::Recorder;
using kerf::bench::Stretch;
constexpr double kTargetMs = 100;

// When the banner paints a text (set_banner repaints at once).
class BannerWatch : public QObject {
  public:
    explicit BannerWatch(QLabel* label) : label_(label) { label->installEventFilter(this); }
    std::vector<std::pair<QString, Clock::time_point>> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint &&
            (painted.empty() || painted.back().first != label_->text()))
            painted.emplace_back(label_->text(), Clock::now());
        return false;
    }

  private:
    QLabel* label_;
};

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

void wait_ms(int ms) { wait_until([] { return false; }, ms); }

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Move {
    Clock::time_point click, cut;
    bool made = false;         // the planner made its file (not replayed)
    std::int64_t pulses = 0;   // in the file played
};

struct Stats {
    double median = 0, max = 0;
    std::size_t n = 0;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.empty() ? 0 : v[v.size() / 2], v.empty() ? 0 : v.back(), v.size()};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The default motion settings; a job of a start move and, per cut, three fill moves and
    // a pin move (6.8 mm of slot at a 3.2 mm saw).
    if (!kerf::bench::prepare_window_home(home, "start_x=5\nno_cuts=3\n")) return 2;
    kerf::Application app(argc, argv);
    kerf::init_resources();

    Recorder recorder;
    if (!recorder.start(kerf::bench::ear_socket())) return 2;

    const kerf::Engine engine = kerf::make_engine();
    kerf::MainWindow w(*engine.job, engine.settings_file);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 2;
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
    BannerWatch banner(control<QLabel>(w, "cutlabel"));
    // Let the card play out whatever the sink held before.
    wait_ms(500);
    const std::int64_t skip = recorder.frames();
    const Clock::time_point began = Clock::now();

    std::vector<Move> moves;
    for (int job = 0; job < 2; ++job) {
        bool first = true;
        for (;;) {
            Move m;
            const std::size_t painted = banner.painted.size();
            m.click = Clock::now();
            QTest::mouseClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::LeftButton);
            if (!first && w.job().state() == kerf::RunState::Idle) break;  // the job's end
            first = false;
            if (!wait_until([&] { return w.job().state() == kerf::RunState::AwaitingCut ||
                                         w.job().state() == kerf::RunState::Failed; },
                            60000) ||
                w.job().state() != kerf::RunState::AwaitingCut) {
                std::fprintf(stderr, "a move did not arrive: %s\n", control<QLabel>(w, "cutlabel")->text().toUtf8().constData());
                return 2;
            }
            for (std::size_t i = painted; i < banner.painted.size(); ++i) {
                if (banner.painted[i].first == QStringLiteral("Creating sound file, PLEASE WAIT")) m.made = true;
                if (banner.painted[i].first == QStringLiteral("Make the cut now")) m.cut = banner.painted[i].second;
            }
            m.pulses = kerf::count_pulses(kerf::read_wav(w.job().play_file().toStdString()));
            moves.push_back(m);
            wait_ms(400);  // the operator saws
        }
    }
    wait_ms(300);
    recorder.stop();

    std::vector<Stretch> found;
    for (const Stretch& st : kerf::bench::stretches(recorder.left, 2205))
        if (st.begin >= skip && recorder.time_of(st.begin) >= began) found.push_back(st);
    if (found.size() != moves.size()) {
        std::fprintf(stderr, "%zu moves found in the recording, %zu made\n", found.size(), moves.size());
        return 2;
    }
    std::vector<double> click_new, click_cached, arrival_new, arrival_cached;
    int inexact = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double click = ms_between(moves[i].click, recorder.time_of(found[i].begin));
        const double arrival = ms_between(recorder.time_of(found[i].end), moves[i].cut);
        (moves[i].made ? click_new : click_cached).push_back(click);
        (moves[i].made ? arrival_new : arrival_cached).push_back(arrival);
        if (kerf::bench::pulses(recorder.left, found[i].begin, found[i].end) != moves[i].pulses) ++inexact;
    }
    const Stats cn = stats(click_new), cc = stats(click_cached), an = stats(arrival_new),
                ac = stats(arrival_cached);
    std::printf("A job through the window, at the card (%zu moves, ms: median / max)\n",
                moves.size());
    std::printf("  click to the first step, new file (%zu):     %8.1f / %8.1f\n", cn.n, cn.median, cn.max);
    std::printf("  click to the first step, cached file (%zu): %8.1f / %8.1f   (target %.0f)\n", cc.n,
                cc.median, cc.max, kTargetMs);
    std::printf("  last step to \"Make the cut now\", new (%zu):   %8.1f / %8.1f   (target %.0f)\n",
                an.n, an.median, an.max, kTargetMs);
    std::printf("  last step to \"Make the cut now\", cached (%zu):%8.1f / %8.1f   (target %.0f)\n",
                ac.n, ac.median, ac.max, kTargetMs);
    std::printf("  moves with a pulse too many or too few: %d of %zu\n", inexact, moves.size());
    const bool met = cc.median <= kTargetMs && an.median <= kTargetMs && ac.median <= kTargetMs &&
                     inexact == 0;
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return met ? 0 : 3;
}
