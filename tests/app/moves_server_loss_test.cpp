// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound server dies while a job's move plays: the carriage stopped somewhere on its
// way. The window must not report the move as done. This test runs a sound server of its
// own (the process's sound goes to it), so it needs only pulseaudio, not the test server.

#include <QColor>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include "image_button.h"
#include "own_sound_server.h"
#include "progress_chart.h"
#include "window_fixture.h"

namespace {

using kerf::test::OwnSoundServer;

TEST_F(WindowTest, AMoveCutShortByALostSoundServerIsNotReportedAsDone) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    OwnSoundServer server;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000));
    qputenv("PULSE_SERVER", server.server().toUtf8());  // before anything plays

    // A start move of 2 s of signal.
    write_ini(full_ini("minfreq=1000\nmaxfreq=2000\nst_time=0.01\nsteps_rev=200\nmm_rev=5\n"
                       "start_x=100\n"));
    kerf::MainWindow& w = open();
    QTest::mouseClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().player().currentTime() > 0; }, 30000))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    server.kill();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: ")); }, 20000))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral("has not reached its place")));
    EXPECT_FALSE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());
    QTest::qWait(300);
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerMoving));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 4);
    EXPECT_FALSE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->points().size(), 2);
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QStringLiteral("Moving to Start position"));

    // How far the carriage came: the server is gone, so only between what it confirmed
    // (which the position counts) and what it was given.
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(
        QStringLiteral("stopped after between %1 and ").arg(w.job().carriage_steps())))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral(" of 4000 steps")))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    const QString error = control<QLabel>(w, "cutlabel")->text();
    QTest::mouseClick(control<kerf::ImageButton>(w, "jobquit"), Qt::LeftButton);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), error);  // until something new starts
}

}  // namespace
