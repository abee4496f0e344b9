// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The program as its main runs it, with one addition for the tests that end it from
// outside: once the window is up it starts a manual move of the distance given as the
// first argument and prints "moving" on standard output when the move has played a tenth
// of a second. HOME, the XDG folders and the sound server come from the environment.

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "main_window.h"
#include "application.h"
#include "frameUnit.h"
#include "image_button.h"
#include "program.h"
#include "tab_control.h"
#include "find_control.h"

using kerf::test::control;

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Kerfplanner"));
    kerf::Application app(argc, argv);
    const QString distance = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1000");
    return kerf::run_program(app, [distance](kerf::MainWindow& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) {
            std::fputs("the window was not activated\n", stderr);
            std::exit(3);
        }
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
        control<TFrame1>(w, "distance")->setText(distance);
        QTest::mouseClick(control<kerf::ImageButton>(w, "homebutton"), Qt::LeftButton);
        auto* watch = new QTimer(&w);
        QObject::connect(watch, &QTimer::timeout, &w, [&w, watch] {
            if (w.job().player().currentTime() < 4410) return;
            watch->stop();
            std::fputs("moving\n", stdout);
            std::fflush(stdout);
        });
        watch->start(10);
    });
}
