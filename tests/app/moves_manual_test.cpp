// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The manual move, and Stop in every state of a job or a manual move.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "carriage_position.h"
#include "image_button.h"
#include "moves_fixture.h"
#include "progress_chart.h"
#include "synthesis/move.h"
#include "tab_control.h"

namespace {

using State = kerf::MediaPlayer::State;

TEST_F(MovesTest, ManualMoveEndsIdleWithFinishedMovement) {
    kerf::MainWindow& w = open_moves("distance=2\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "homebutton")->imageIndex(), 4);
    EXPECT_FALSE(control<kerf::ImageButton>(w, "homebutton")->isEnabled());
    EXPECT_TRUE(control<kerf::ImageButton>(w, "Homequit")->isVisible());
    EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem1")));
    EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem2")));
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerMoving));
    ASSERT_TRUE(wait_for_banner(QStringLiteral("Finished movement")));
    ASSERT_TRUE(wait_for_idle());

    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerIdle));
    EXPECT_EQ(control<kerf::ImageButton>(w, "homebutton")->text(), QStringLiteral("Start"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Start"));
    EXPECT_TRUE(control<kerf::ImageButton>(w, "homebutton")->isEnabled());
    EXPECT_FALSE(control<kerf::ImageButton>(w, "Homequit")->isVisible());
    EXPECT_EQ(control<QProgressBar>(w, "ProgressBar2")->value(), 0);
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem1")));
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem2")));
    EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
    // The move and its distance; its playing is not logged, its start only with "Details".
    ASSERT_EQ(log_lines().size(), 2);
    EXPECT_TRUE(log_lines()[0].endsWith(QStringLiteral(" : Move of 2.00 mm: 80 steps")));
    EXPECT_TRUE(log_lines()[1].endsWith(QStringLiteral(" : Moved 2.00 mm (80 steps)")));
    control<QCheckBox>(w, "LogDetails")->click();
    ASSERT_EQ(log_lines().size(), 3);
    EXPECT_TRUE(log_lines()[0].endsWith(QStringLiteral(" : Make movement")));
    EXPECT_EQ(w.job().carriage_steps(), 80);
    EXPECT_EQ(banners().front(), QStringLiteral("Moving do not cut"));
    EXPECT_FALSE(planner_banners().isEmpty());
}

// The same manual move again replays the Home file; another motion setting builds it anew;
// another distance is built into a file of its own and leaves the first one as it was.
struct AgainCase {
    const char* name;
    const char* second;         // text of the distance for the second move
    const char* setting_field;  // a motion setting changed between the moves, or ""
    const char* setting_text;
    bool replayed;
    const char* played;  // the file the second move plays
    double mm;           // distance that file holds
    double steps_per_mm;
};

void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.name; }

class ManualAgain : public MovesTest, public testing::WithParamInterface<AgainCase> {};

TEST_P(ManualAgain, ReplayOrRebuild) {
    const AgainCase& c = GetParam();
    kerf::MainWindow& w = open_moves("distance=2\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    ASSERT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    const auto first_id = file_id(cache("Home.wav"));

    control<TFrame1>(w, "distance")->setText(QString::fromUtf8(c.second));
    if (*c.setting_field) {
        auto* field = w.findChild<TFrame1*>(QString::fromUtf8(c.setting_field));
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromUtf8(c.setting_text));
    }
    clear_banners();
    click(control<kerf::ImageButton>(w, "homebutton"));
    // A cached file plays as soon as its record is written, without the planner.
    if (c.replayed) {
        EXPECT_TRUE(wait_for_playing());
    }
    ASSERT_TRUE(wait_for_idle());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    EXPECT_EQ(planner_banners().isEmpty(), c.replayed)
        << banners().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(w.job().play_file(), cache(c.played));
    EXPECT_EQ(file_pulses(cache(c.played)), std::int64_t(std::nearbyint(c.mm * c.steps_per_mm)));
    const bool home_played = w.job().play_file() == cache("Home.wav");
    // The first file is rewritten only when the second move was built into it.
    EXPECT_EQ(file_id(cache("Home.wav")) == first_id, c.replayed || !home_played);
    if (!home_played) {
        EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
        // And the first distance again replays its own file, not the one just played.
        control<TFrame1>(w, "distance")->setText(QStringLiteral("2"));
        clear_banners();
        click(control<kerf::ImageButton>(w, "homebutton"));
        EXPECT_TRUE(wait_for_playing());
        ASSERT_TRUE(wait_for_idle());
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
        EXPECT_TRUE(planner_banners().isEmpty()) << banners().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.job().play_file(), cache("Home.wav"));
        EXPECT_EQ(file_id(cache("Home.wav")), first_id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualAgain,
    testing::Values(
        AgainCase{"SameText", "2", "", "", true, "Home.wav", 2, 40},
        AgainCase{"SameNumberOtherText", "2.0", "", "", true, "Home.wav", 2, 40},
        AgainCase{"OtherDistance", "3", "", "", false, "Home-2.wav", 3, 40},
        AgainCase{"StepsPerRevolutionChanged", "2", "steps_rev", "400", false, "Home.wav", 2, 80},
        AgainCase{"MaximumFrequencyChanged", "2", "maxfreq", "15000", false, "Home.wav", 2, 40}),
    [](const auto& info) { return std::string(info.param.name); });

class ManualNoMovement
    : public MovesTest,
      public testing::WithParamInterface<std::pair<const char*, const char*>> {};

// A distance that moves nothing says so once, on the banner and in the log, and never
// "Finished movement".
TEST_P(ManualNoMovement, SaysSoOnce) {
    const auto& [distance, text] = GetParam();
    kerf::MainWindow& w = open_moves(QByteArray("distance=") + distance + "\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QString::fromUtf8(text));
    EXPECT_FALSE(banners().contains(QStringLiteral("Finished movement")));
    EXPECT_TRUE(w.job().play_file().isEmpty());  // nothing to play
    EXPECT_EQ(log_with(QStringLiteral("No movement")).size(), 1);
    EXPECT_EQ(log_lines().back(), log_with(QString::fromUtf8(text)).value(0));
    EXPECT_FALSE(QFile::exists(cache("Home.wav")));
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());  // nothing critical
    EXPECT_EQ(w.job().carriage_steps(), 0);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "homebutton")->hasFocus());
}

// At 40 steps per millimetre: 0.0124 mm is just under half a step. (Exactly half a step,
// 0.0125 mm, is one step, as the planner rounds: the tool's and the window's moves agree.)
INSTANTIATE_TEST_SUITE_P(
    Distances, ManualNoMovement,
    testing::Values(
        std::pair{"0", "No movement: the distance is 0 mm."},
        std::pair{"-3", "No movement: the distance -3 mm is below zero. Type the distance without "
                        "a sign; the direction switch on the machine sets the way."},
        std::pair{"0.0124", "No movement: 0.0124 mm is less than half a motor step (one step "
                            "is 0.025 mm)."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Stop ---------------------------------------------------------------------------------

enum class When { preparing, playing, waiting_no, waiting_yes, failed };

struct StopCase {
    const char* name;
    bool manual;
    When when;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopIn : public MovesTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopIn, State) {
    const StopCase& c = GetParam();
    kerf::MainWindow& w = open_moves("distance=40\nstart_x=40\n");
    // A failing move: its output is missing.
    if (c.when == When::failed)
        w.job().player().setOutputDevice(QStringLiteral("kerf-no-such-output"));
    kerf::ImageButton* run = c.manual ? control<kerf::ImageButton>(w, "homebutton") : control<kerf::ImageButton>(w, "startstopbutton");
    kerf::ImageButton* stop = c.manual ? control<kerf::ImageButton>(w, "Homequit") : control<kerf::ImageButton>(w, "jobquit");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(c.manual ? control<QWidget>(w, "TabItem3") : control<QWidget>(w, "TabItem1"));

    click(run);
    switch (c.when) {
        case When::preparing:
            break;
        case When::playing:
            ASSERT_TRUE(wait_for_playing());
            break;
        case When::waiting_no:
        case When::waiting_yes:
            ASSERT_TRUE(wait_for_cut());
            break;
        case When::failed:
            ASSERT_TRUE(wait_for_banner(QStringLiteral("Error: ")));
            EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral("kerf-no-such-output")));
            EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral(" The carriage has not moved.")));
            // A job's failure names the ways on.
            EXPECT_EQ(control<QLabel>(w, "cutlabel")->text().endsWith(QStringLiteral(
                          "The job is kept: choose below the job's fields how it goes on, or give it up.")),
                      !c.manual);
            EXPECT_TRUE(log_lines().back().contains(QStringLiteral(" : Error: ")));
            EXPECT_FALSE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());  // critical
            // The window waits in the moving state for Stop.
            QTest::qWait(300);
            EXPECT_EQ(run->imageIndex(), 4);
            EXPECT_FALSE(run->isEnabled());
            break;
    }
    const QString banner_before = control<QLabel>(w, "cutlabel")->text();
    clear_banners();
    click(stop);

    if (c.when == When::waiting_no || c.when == When::waiting_yes) {
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_EQ(dialogs().front()->text(),
                  QStringLiteral("This will pause the current job: it is kept, and the Program tab offers to go on with it or give it up. Pause the job?"));
        EXPECT_EQ(dialogs().front()->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        if (c.when == When::waiting_no) {
            press(dialogs().front(), QMessageBox::No);
            EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 1);
            EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Continue"));
            EXPECT_TRUE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
            EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), banner_before);
            EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerCut));
            // The job goes on.
            click(control<kerf::ImageButton>(w, "startstopbutton"));
            EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 4);
            ASSERT_TRUE(wait_for_cut());
            return;
        }
        press(dialogs().front(), QMessageBox::Yes);
    }
    EXPECT_TRUE(dialogs().isEmpty()) << "a move is stopped without a question";
    // The sound ends at the click, not a tick later.
    EXPECT_EQ(w.job().player().state(), State::Stopped);

    const QString text = c.manual ? QStringLiteral("Movement stopped by user")
                                  : QStringLiteral("Job paused by user");
    // Where the carriage is: the steps that played before the stop.
    const std::int64_t played = w.job().carriage_steps();
    const std::int64_t wanted = steps_for(40);
    QString banner = text;
    if (c.when == When::preparing || c.when == When::playing)
        banner = text + QStringLiteral(". Stopped after %1 of %2 steps: %3 mm of 40.00 mm")
                            .arg(played)
                            .arg(wanted)
                            .arg(kerf::mm_text(double(played) / kStepsPerMm));
    // A cancelled job says where the carriage stands.
    if (!c.manual)
        banner += QStringLiteral(". The carriage stands %1 from the job's origin.")
                      .arg(QString::fromStdString(
                          kerf::message_length(double(played) / kStepsPerMm, kerf::LengthUnit::mm)));
    if (c.when == When::failed) banner = banner_before;  // the error stays in view
    switch (c.when) {
        case When::preparing:
        case When::failed:
            EXPECT_EQ(played, 0);
            break;
        case When::playing:
            EXPECT_GE(played, 0);
            EXPECT_LT(played, wanted);
            break;
        case When::waiting_no:
        case When::waiting_yes:
            EXPECT_EQ(played, wanted);  // the start move arrived whole
            break;
    }
    // The log's last line: how far a cut-short job's carriage is from its origin, how far a
    // cut-short manual move came, or that the operator stopped after the error.
    QString last_log = text;
    if (c.when == When::failed)
        last_log = text + QStringLiteral(" after the error: ") + banner_before;
    else if (c.when != When::waiting_yes && c.manual)
        last_log = banner.mid(text.size() + 2);
    else if (c.when != When::waiting_yes)
        last_log = QStringLiteral("The carriage is %1 mm (%2 steps) from the job's origin.")
                       .arg(kerf::mm_text(double(played) / kStepsPerMm))
                       .arg(played);
    const auto expect_idle = [&] {
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), banner);
        EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerIdle));
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
        EXPECT_EQ(control<kerf::ImageButton>(w, "homebutton")->imageIndex(), 0);
        EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
        EXPECT_TRUE(control<kerf::ImageButton>(w, "homebutton")->isEnabled());
        EXPECT_FALSE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
        EXPECT_FALSE(control<kerf::ImageButton>(w, "Homequit")->isVisible());
        EXPECT_FALSE(control<kerf::ProgressChart>(w, "ProgressChart")->isVisible());
        EXPECT_EQ((c.manual ? control<QProgressBar>(w, "ProgressBar2") : control<QProgressBar>(w, "ProgressBar1"))->value(), 0);
        for (QWidget* tab : {control<QWidget>(w, "TabItem1"), control<QWidget>(w, "TabItem2"), control<QWidget>(w, "TabItem3")})
            EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(tab));
    };
    expect_idle();
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + last_log))
        << log_lines().back().toStdString();

    // Nothing of the stopped move comes back: no late banner, no playback, no file.
    ASSERT_TRUE(wait_for_workers());
    QTest::qWait(400);
    expect_idle();
    EXPECT_EQ(banners(), QStringList({banner}));
    EXPECT_EQ(w.job().player().state(), State::Stopped);
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + last_log));
    EXPECT_EQ(w.job().carriage_steps(), played);
    if (c.when == When::preparing || c.when == When::failed) {
        // The stopped worker may have completed its file, or removed what it had begun:
        // never a partial file, under the cache name or any other.
        for (const QString& name : QDir(data_dir()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_GT(file_pulses(data_dir() + QLatin1Char('/') + name), 0) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StopIn,
                         testing::Values(StopCase{"JobPreparing", false, When::preparing},
                                         StopCase{"JobPlaying", false, When::playing},
                                         StopCase{"JobWaitingAnswerNo", false, When::waiting_no},
                                         StopCase{"JobWaitingAnswerYes", false, When::waiting_yes},
                                         StopCase{"JobFailed", false, When::failed},
                                         StopCase{"ManualPreparing", true, When::preparing},
                                         StopCase{"ManualPlaying", true, When::playing},
                                         StopCase{"ManualFailed", true, When::failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovesTest, StopWhilePlanningThenANewMoveAtOnce) {
    // A long move, stopped while its worker plans; the next move starts before that
    // worker has ended. It waits for it, then is planned, written and played alone.
    kerf::MainWindow& w = open_moves("distance=2000\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    QTest::qWait(20);
    click(control<kerf::ImageButton>(w, "Homequit"));
    control<TFrame1>(w, "distance")->setText(QStringLiteral("3"));
    clear_banners();
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    const QString played = w.job().play_file();
    EXPECT_EQ(file_pulses(played), steps_for(3));
    EXPECT_EQ(planner_banners().filter(QStringLiteral("Moving, do not cut")).size(), 1)
        << banners().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().isEmpty()) << control<QLabel>(w, "Calloutlabel")->text().toStdString();
    // The stopped move left nothing half-made behind: its worker either completed its own
    // file before the stop reached it, or removed what it had begun.
    for (const QString& name : QDir(data_dir()).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_TRUE(name.endsWith(QStringLiteral(".wav"))) << name.toStdString();
        EXPECT_GT(file_pulses(data_dir() + QLatin1Char('/') + name), 0) << name.toStdString();
    }
}

}  // namespace

// The step-signal files live in the program's own folder: another program's Start.wav or
// Home.wav in the shared data folder is never touched, let alone played.
TEST_F(MovesTest, FilesOfTheSameNameInTheSharedFolderAreLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(data_home()));
    const QByteArray foreign = "not ours";
    for (const char* name : {"Start.wav", "Home.wav"}) {
        QFile file(data_home() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    kerf::MainWindow& w = open_moves("distance=2\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(wait_for_idle());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    EXPECT_EQ(file_pulses(data_dir() + QStringLiteral("/Home.wav")), steps_for(2));
    for (const char* name : {"Start.wav", "Home.wav"}) {
        QFile file(data_home() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), foreign) << name;
    }
}
