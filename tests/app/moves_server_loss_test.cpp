// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound server dies while a job's move plays: the carriage stopped somewhere on its
// way. The window must not report the move as done. This test runs a sound server of its
// own (the process's sound goes to it), so it needs only pulseaudio, not the test server.

#include <QColor>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "image_button.h"
#include "own_sound_server.h"
#include "progress_chart.h"
#include "sound_server.h"
#include "window_fixture.h"

namespace {

using kerf::test::CardRecorder;
using kerf::test::OwnSoundServer;

// A sound server of the test's own, and a start move of 2 s of signal on it.
class OwnServerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000));
        qputenv("PULSE_SERVER", server_->server().toUtf8());  // before anything plays
    }

    // Opens the window and starts the move: its sound has begun unless the test failed.
    kerf::MainWindow& start_move() {
        write_ini(
            full_ini("minfreq=1000\nmaxfreq=2000\nst_time=0.01\nsteps_rev=200\nmm_rev=5\n"
                     "start_x=100\n"));
        kerf::MainWindow& w = open();
        QTest::mouseClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.job().player().currentTime() > 0; }, 30000))
            << control<QLabel>(w, "cutlabel")->text().toStdString();
        return w;
    }

    std::unique_ptr<OwnSoundServer> server_;
};

TEST_F(OwnServerTest, AMoveCutShortByALostSoundServerIsNotReportedAsDone) {
    kerf::MainWindow& w = start_move();
    ASSERT_FALSE(HasFailure());
    server_->kill();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: "));
        },
        20000))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")
                    ->text()
                    .contains(QStringLiteral("has not reached its place")));
    EXPECT_FALSE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());
    QTest::qWait(300);
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerMoving));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 4);
    EXPECT_FALSE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->points().size(), 2);
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(),
              QStringLiteral("Moving to Start position"));

    // How far the carriage came: the server is gone, so only between what it confirmed
    // (which the position counts) and what it was given.
    EXPECT_TRUE(
        control<QLabel>(w, "cutlabel")
            ->text()
            .contains(
                QStringLiteral("stopped after between %1 and ").arg(w.job().carriage_steps())))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral(" of 4000 steps")))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    const QString error = control<QLabel>(w, "cutlabel")->text();
    QTest::mouseClick(control<kerf::ImageButton>(w, "jobquit"), Qt::LeftButton);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), error);  // until something new starts
}

// The server is held up while the card plays the last tenth of a second of the move: every
// step reaches the card, but with a stop in between, where a motor may lose a step or take
// one more. The move is not reported as done, and the message says what happened.
TEST_F(OwnServerTest, AMoveHeldUpAtItsEndIsPlayedWholeButNotInOneRun) {
    OwnSoundServer& server = *server_;
    CardRecorder card({}, server.ear_socket());
    ASSERT_TRUE(card.started()) << card.why().toStdString();
    kerf::MainWindow& w = start_move();
    ASSERT_FALSE(HasFailure());
    const kerf::MediaPlayer& player = w.job().player();
    const qint64 strike = player.duration() - 44100 / 10;
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentTime() >= strike; }, 10000));
    server.pause();
    QTest::qWait(400);
    server.resume();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: "));
        },
        20000))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    const QString text = control<QLabel>(w, "cutlabel")->text();
    EXPECT_NE(w.banner_colour(), QColor::fromRgba(kerf::kBannerCut)) << "never the colour of a cut";
    const std::int64_t heard = kerf::test::driver_pulses(card.finish());
    EXPECT_LE(w.job().carriage_steps(), heard) << "the position is ahead of the carriage";
    const QString whole = QStringLiteral(
        "All 4000 steps of the move were played, but not in one run: the carriage may not stand "
        "where the move was to bring it. Check its position before you go on.");
    if (heard == 4000) {
        EXPECT_TRUE(text.contains(whole)) << text.toStdString();
    }
    // PipeWire's position runs ahead of what its card holds: the hold-up may strike earlier in
    // the move there, and the rest is then given up (the failure of any other gap).
    if (server.kind() == QStringLiteral("pipewire")) return;
    EXPECT_TRUE(text.contains(QStringLiteral("The sound output stopped playing for about ")))
        << text.toStdString();
    EXPECT_EQ(heard, 4000);
    EXPECT_EQ(w.job().carriage_steps(), 4000);
}

}  // namespace
