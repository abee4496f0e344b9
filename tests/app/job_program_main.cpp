// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The program as its main runs it, with one addition for the tests that interrupt a job
// from outside: once the window is up it presses Start on the Program tab (the job's
// fields come from the settings file), and whenever the job waits for the cut it presses
// Continue again after a tenth of a second, until the job ends. It says on standard
// output, a line each, flushed at once:
//
//   stage N     stage N was begun: its move is planned and recorded
//   playing N   its sound plays: the carriage moves
//   cut N       it arrived: the job waits for the cut
//   finished    the job's last pass is done
//
// HOME, the XDG folders and the sound server come from the environment.

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application.h"
#include "find_control.h"
#include "image_button.h"
#include "main_window.h"
#include "program.h"
#include "tab_control.h"

using kerf::test::control;

namespace {

constexpr int kCutMs = 100;         // the operator's cut, as quick as the test wants it
constexpr int kStartTimeoutMs = 30000;

void say(const char* what, long long stage = -1) {
    if (stage < 0)
        std::printf("%s\n", what);
    else
        std::printf("%s %lld\n", what, stage);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Kerfplanner"));
    kerf::Application app(argc, argv);
    return kerf::run_program(app, [](kerf::MainWindow& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) {
            std::fputs("the window was not activated\n", stderr);
            std::exit(3);
        }
        kerf::JobController& job = w.job();
        auto* run = control<kerf::ImageButton>(w, "startstopbutton");
        auto said_stage = std::make_shared<long long>(0);  // the stage said last: each once
        QObject::connect(&job, &kerf::JobController::stateChanged, &w, [&w, &job, run, said_stage](kerf::RunState state) {
            const long long stage = job.stage_number();
            switch (state) {
                case kerf::RunState::Preparing:
                    if (stage != *said_stage) say("stage", *said_stage = stage);
                    break;
                case kerf::RunState::Playing:
                    say("playing", stage);
                    break;
                case kerf::RunState::AwaitingCut:
                    say("cut", stage);
                    QTimer::singleShot(kCutMs, &w, [&job, run, stage] {
                        if (job.state() == kerf::RunState::AwaitingCut && job.stage_number() == stage)
                            QTest::mouseClick(run, Qt::LeftButton);
                    });
                    break;
                case kerf::RunState::Idle:
                    if (job.phase() == kerf::JobPhase::Finished) say("finished");
                    break;
                case kerf::RunState::Failed:
                    say("failed", stage);
                    // Why, for whoever reads the test's output.
                    std::fprintf(stderr, "%s\n", qPrintable(control<QLabel>(w, "cutlabel")->text()));
                    break;
            }
        });
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
        QTest::mouseClick(run, Qt::LeftButton);
        // A question or a refusal instead of the job's first move: the test cannot go on.
        QTimer::singleShot(kStartTimeoutMs, &w, [&job] {
            if (job.stage_number() > 0 || job.phase() != kerf::JobPhase::Designed) return;
            std::fputs("the job did not start\n", stderr);
            std::exit(3);
        });
    });
}
