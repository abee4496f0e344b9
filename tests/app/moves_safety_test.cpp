// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// What keeps a move from starting unexpectedly or from being reported as done when it did
// not play: stale cached files, a stop while the file is handed over, files the player
// cannot load, sound that ends early, moves that cannot start, and closing the window.

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "image_button.h"
#include "moves_fixture.h"
#include "progress_chart.h"
#include "synthesis/move.h"
#include "tab_control.h"

namespace {

using State = kerf::MediaPlayer::State;

// A manual move stopped while it is prepared leaves the file of the previous distance as
// it was, and its own file complete or none. None of them may be played for another
// distance than its own.
TEST_F(MovesTest, AFileIsNeverReplayedForADistanceItWasNotBuiltFor) {
    kerf::MainWindow& w = open_moves("distance=2\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    ASSERT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
    const auto first_id = file_id(cache("Home.wav"));

    control<TFrame1>(w, "distance")->setText(QStringLiteral("40"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    click(control<kerf::ImageButton>(w, "Homequit"));  // stopped while it is prepared
    ASSERT_TRUE(wait_for_workers());
    EXPECT_EQ(file_id(cache("Home.wav")), first_id);
    for (const QString& name : QDir(data_dir()).entryList(QDir::Files | QDir::Hidden)) {
        const std::int64_t left = file_pulses(data_dir() + QLatin1Char('/') + name);
        EXPECT_TRUE(left == steps_for(2) || left == steps_for(40)) << name.toStdString() << left;
    }

    clear_banners();
    click(control<kerf::ImageButton>(w, "homebutton"));  // 40 mm again
    EXPECT_NE(w.job().player().state(), State::Playing)
        << "a file the stopped move left was started before it was checked";
    ASSERT_TRUE(wait_for_idle());
    EXPECT_FALSE(planner_banners().isEmpty());
    const QString forty = w.job().play_file();
    EXPECT_NE(forty, cache("Home.wav"));
    EXPECT_EQ(file_pulses(forty), steps_for(40));

    // And back: 2 mm plays its own file, still the one built first, never the 40 mm one.
    control<TFrame1>(w, "distance")->setText(QStringLiteral("2"));
    clear_banners();
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    EXPECT_TRUE(planner_banners().isEmpty()) << banners().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.job().play_file(), cache("Home.wav"));
    EXPECT_EQ(file_id(cache("Home.wav")), first_id);
    EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
    EXPECT_EQ(file_pulses(forty), steps_for(40));
}

TEST_F(MovesTest, AJobFileIsNeverReplayedForAStartItWasNotBuiltFor) {
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=1\nstart_x=5\nlog_details=1\n");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    click(control<kerf::ImageButton>(w, "jobquit"));
    press(dialogs().front(), QMessageBox::Yes);
    const auto first_id = file_id(cache("Start.wav"));

    control<TFrame1>(w, "start_x")->setText(QStringLiteral("30"));
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    click(control<kerf::ImageButton>(w, "jobquit"));  // no question while the move is prepared
    ASSERT_TRUE(wait_for_workers());
    EXPECT_EQ(file_id(cache("Start.wav")), first_id);
    for (const QString& name : QDir(data_dir()).entryList(QDir::Files | QDir::Hidden)) {
        const std::int64_t left = file_pulses(data_dir() + QLatin1Char('/') + name);
        EXPECT_TRUE(left == steps_for(5) || left == steps_for(30)) << name.toStdString() << left;
    }

    clear_banners();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    EXPECT_NE(w.job().player().state(), State::Playing);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_FALSE(planner_banners().isEmpty());
    EXPECT_NE(w.job().play_file(), cache("Start.wav"));
    EXPECT_EQ(file_pulses(w.job().play_file()), steps_for(30));
    EXPECT_TRUE(log_with(QStringLiteral(" : Playing: "))
                    .back()
                    .endsWith(QStringLiteral(" : Playing: ") + w.job().play_file()));
}

// ---- Moves that did not play ----------------------------------------------------------

enum class Fault { sound_ends_early };

struct FaultCase {
    const char* name;
    bool manual;
    Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class NotPlayed : public MovesTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(NotPlayed, IsNotReportedAsDone) {
    const FaultCase& c = GetParam();
    // Long enough (a second) that the sound is cut while the server still has most of it:
    // what the server had taken before the cut plays whole, a short move would arrive.
    kerf::MainWindow& w = open_moves("distance=500\nstart_x=500\n");
    kerf::ImageButton* run = c.manual ? control<kerf::ImageButton>(w, "homebutton") : control<kerf::ImageButton>(w, "startstopbutton");
    kerf::ImageButton* stop = c.manual ? control<kerf::ImageButton>(w, "Homequit") : control<kerf::ImageButton>(w, "jobquit");
    const QString file = cache(c.manual ? "Home.wav" : "Start.wav");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(c.manual ? control<QWidget>(w, "TabItem3") : control<QWidget>(w, "TabItem1"));

    {
        click(run);
        ASSERT_TRUE(wait_for_playing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().player().currentTime() > 0; }));
        w.job().player().stop();  // the sound ends, but not by the operator's Stop
        ASSERT_TRUE(wait_for_banner(QStringLiteral("Error: ")));
        // How far it came, from the frames that played.
        const QString said = control<QLabel>(w, "cutlabel")->text();
        EXPECT_TRUE(said.contains(QStringLiteral("has not reached its place.")) &&
                    says_stopped_after(said, w.job().carriage_steps(), 20000))
            << said.toStdString();
        EXPECT_TRUE(log_with(QStringLiteral(" : Error: ")).size() == 1);
        EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().contains(QStringLiteral("has not reached its place")));
    }
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: ")));

    // Nothing moves on: not green, no "Continue", no chart points, no "Finished movement".
    QTest::qWait(400);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerMoving));
    EXPECT_EQ(run->imageIndex(), 4);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(stop->isVisible());
    if (!c.manual) {
        EXPECT_EQ(chart_points(w).size(), 2u);
        EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QStringLiteral("Moving to Start position"));
        EXPECT_FALSE(control<TFrame1>(w, "start_x")->isEnabled());  // the job's values until it ends
    }

    // Stop is the way back, without a question.
    const QString error = control<QLabel>(w, "cutlabel")->text();
    click(stop);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(run->imageIndex(), 0);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), error);  // until something new starts

    // The next try plays (the job kept at the failure is given up first).
    clear_banners();
    click_anew(run);
    if (c.manual) {
        ASSERT_TRUE(wait_for_idle());
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    } else {
        ASSERT_TRUE(wait_for_cut());
    }
    EXPECT_TRUE(planner_banners().isEmpty());  // the file was fine: it is replayed
    EXPECT_EQ(file_pulses(file), steps_for(500));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotPlayed,
    testing::Values(FaultCase{"JobSoundEndsEarly", false, Fault::sound_ends_early},
                    FaultCase{"ManualSoundEndsEarly", true, Fault::sound_ends_early}),
    [](const auto& info) { return std::string(info.param.name); });

// A cached file damaged behind the program's back is built anew, never loaded.
class DamagedCache : public MovesTest, public testing::WithParamInterface<bool> {};

TEST_P(DamagedCache, IsBuiltAnewAndPlays) {
    const bool manual = GetParam();
    kerf::MainWindow& w = open_moves("distance=5\nstart_x=5\nlog_details=1\n");
    kerf::ImageButton* run = manual ? control<kerf::ImageButton>(w, "homebutton") : control<kerf::ImageButton>(w, "startstopbutton");
    const QString file = cache(manual ? "Home.wav" : "Start.wav");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(manual ? control<QWidget>(w, "TabItem3") : control<QWidget>(w, "TabItem1"));
    click(run);
    if (manual) {
        ASSERT_TRUE(wait_for_idle());
    } else {
        ASSERT_TRUE(wait_for_cut());
        click(control<kerf::ImageButton>(w, "jobquit"));
        press(dialogs().front(), QMessageBox::Yes);
    }
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("RIFF....WAVEjunk");
    damaged.close();

    clear_banners();
    click_anew(run);
    EXPECT_EQ(log_with(QStringLiteral(" is made anew: ")).size(), 1);
    if (manual) {
        ASSERT_TRUE(wait_for_idle());
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    } else {
        ASSERT_TRUE(wait_for_cut());
    }
    EXPECT_FALSE(planner_banners().isEmpty());
    EXPECT_TRUE(log_with(QStringLiteral("error loading")).isEmpty());
    EXPECT_EQ(file_pulses(file), steps_for(5));
}

INSTANTIATE_TEST_SUITE_P(Runs, DamagedCache, testing::Bool(),
                         [](const auto& info) { return info.param ? "Manual" : "Job"; });

TEST_F(MovesTest, AMoveThatCannotBeWrittenWaitsForStop) {
    // The data folder cannot be made: something that is not a folder has its name.
    QFile blocker(home_->path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    kerf::MainWindow& w = open_moves("start_x=5\n");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral("blocked")));
    EXPECT_TRUE(log_lines().back().contains(QStringLiteral(" : Error: ")));
    QTest::qWait(300);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 4);
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerMoving));
    const QString error = control<QLabel>(w, "cutlabel")->text();
    click(control<kerf::ImageButton>(w, "jobquit"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    // The error stays in view; the log says what failed and that the operator stopped.
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), error);
    EXPECT_TRUE(error.contains(QStringLiteral("The carriage has not moved. The job is kept: choose below")))
        << error.toStdString();
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : Job paused by user after the error: ") +
                                            error));
}

// ---- Closing the window ---------------------------------------------------------------

enum class Moment { planning, writing, playing };
void PrintTo(Moment m, std::ostream* os) {
    *os << (m == Moment::planning ? "planning" : m == Moment::writing ? "writing" : "playing");
}

class CloseWhile : public MovesTest, public testing::WithParamInterface<Moment> {};

TEST_P(CloseWhile, SilencesStopsAndLeavesNoPartialFile) {
    // A long move at slow settings, so that planning and writing take a while.
    kerf::MainWindow& w =
        open_moves(GetParam() == Moment::playing
                       ? QByteArray("distance=5\n")
                       : QByteArray("distance=3000\nminfreq=50\nmaxfreq=10000\nst_time=0.1\n"
                                    "steps_rev=5000\nmm_rev=5\n"));
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    switch (GetParam()) {
        case Moment::planning:
            QTest::qWait(50);
            ASSERT_EQ(w.job().state(), kerf::RunState::Preparing);
            break;
        case Moment::writing:
            ASSERT_TRUE(QTest::qWaitFor([&] { return control<QProgressBar>(w, "ProgressBar2")->value() > 0; }, 60000));
            break;
        case Moment::playing:
            ASSERT_TRUE(wait_for_playing());
            break;
    }
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(w.close());
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_EQ(w.job().player().state(), State::Stopped);
    EXPECT_TRUE(w.job().worker_idle());
    if (GetParam() != Moment::playing) {
        EXPECT_EQ(QDir(data_dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    close_window();  // the window goes, and its worker with it
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseWhile,
                         testing::Values(Moment::planning, Moment::writing, Moment::playing),
                         [](const auto& info) {
                             return info.param == Moment::planning  ? "Planning"
                                    : info.param == Moment::writing ? "Writing"
                                                                    : "Playing";
                         });

TEST_F(MovesTest, DestroyingTheWindowDuringAMoveReleasesItsWorker) {
    kerf::MainWindow& w = open_moves(
        "distance=3000\nminfreq=50\nmaxfreq=10000\nst_time=0.1\nsteps_rev=5000\nmm_rev=5\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QProgressBar>(w, "ProgressBar2")->value() > 0; }, 60000));
    close_window();  // joins the worker
    EXPECT_EQ(QDir(data_dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// ---- The settings file on a fresh account -------------------------------------------

TEST_F(WindowTest, SavingCreatesAMissingConfigurationFolder) {
    ASSERT_TRUE(QDir(config_dir()).removeRecursively());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), QStringLiteral("Settings saved"));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.2"));
}

}  // namespace

// A stop, and at once a new move: nothing of the stopped move may act on the new one. A tick
// of the stopped move's timers that came after the new request would otherwise load the
// file of the stopped move (already in place, for another distance) or take the new move,
// still being prepared, for one that has ended.
class StopThenNewMove : public MovesTest, public testing::WithParamInterface<bool> {};

TEST_P(StopThenNewMove, TheNewMoveIsPlayedOnceItsOwnFileIsReady) {
    const bool while_playing = GetParam();
    kerf::MainWindow& w = open_moves("distance=40\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    QStringList banner_at_play;
    QObject::connect(&w.job().player(), &kerf::MediaPlayer::stateChanged, &w, [&](State state) {
        if (state == State::Playing) banner_at_play << control<QLabel>(w, "cutlabel")->text();
    });

    click(control<kerf::ImageButton>(w, "homebutton"));
    if (while_playing) {
        ASSERT_TRUE(wait_for_playing());
    } else {
        // The writer has handed the file over; it is about to be loaded.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return control<QLabel>(w, "cutlabel")->text() == QStringLiteral("Moving, do not cut"); }, 30000));
    }
    banner_at_play.clear();
    click(control<kerf::ImageButton>(w, "Homequit"));
    control<TFrame1>(w, "distance")->setText(QStringLiteral("3"));
    clear_banners();
    click(control<kerf::ImageButton>(w, "homebutton"));  // within the same tick as the stop
    ASSERT_TRUE(wait_for_idle());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"))
        << banners().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(banners().filter(QStringLiteral("Error: ")).isEmpty())
        << banners().join(QLatin1Char('|')).toStdString();
    // Played once, and only after the writer had reported the new file: the new move's own,
    // not the stopped move's.
    EXPECT_EQ(banner_at_play, QStringList({QStringLiteral("Moving, do not cut")}));
    EXPECT_NE(w.job().play_file(), cache("Home.wav"));
    EXPECT_EQ(file_pulses(w.job().play_file()), steps_for(3));
    EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(40));
}

INSTANTIATE_TEST_SUITE_P(Moments, StopThenNewMove, testing::Bool(), [](const auto& info) {
    return info.param ? "StoppedWhilePlaying" : "StoppedWhileHandedOver";
});
