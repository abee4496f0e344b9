// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A joint job through real clicks: the stages, their chart titles and points, the files
// they build or replay, and the rejection of values that cannot make a joint.

#include <QAbstractScrollArea>
#include <QColor>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <vector>

#include "image_button.h"
#include "image_view.h"
#include "joint_preview.h"
#include "moves_fixture.h"
#include "progress_chart.h"
#include "tab_control.h"

namespace {

using State = kerf::MediaPlayer::State;

// One press of the run button that moves the carriage, with what the window shows once the
// carriage is in position; in the cases below the point count grows by four for a pin move and by
// one for a fill move.
struct Click {
    const char* moving_title;   // chart title right after the click
    const char* file;           // the cached file of the move
    bool built;                 // planned and written (else the cached file is replayed)
    const char* progress;       // the drawing's progress line once in position
    int points;                 // chart points once in position
};

// One job to run: the five setting texts are spliced verbatim into the settings lines, so they
// reach the window exactly as typed; clicks lists each move, points the full chart after the last
// move, and files the step count each cached file must hold.
struct JobCase {
    const char* name;
    const char *saw, *cut, *pin, *cuts, *start;
    std::vector<Click> clicks;  // every click but the last, which ends the job
    std::vector<QPointF> points;
    std::vector<std::pair<const char*, std::int64_t>> files;  // file, steps it holds
};

// Google Test calls this to print a parameter, so a failing instance is reported by its case name
// instead of a byte dump.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class JobStages : public MovesTest, public testing::WithParamInterface<JobCase> {};

// Walks one job click by click: after each click it checks the moving state at once, waits until
// the cut is due, then checks the in-position state and the log lines and banners of that click
// alone. After the clicks it checks the whole chart, the step count of each cached file, and a
// last click that must end the job and unlock the window.
TEST_P(JobStages, RunThroughEveryStage) {
    const JobCase& c = GetParam();
    // With "Details": the files played are logged.
    kerf::MainWindow& w =
        open_moves(QByteArray("saw_width=") + c.saw + "\ncut_width=" + c.cut +
                   "\npin_width=" + c.pin + "\nno_cuts=" + c.cuts + "\nstart_x=" + c.start +
                   "\nlog_details=1\n");
    // Each click is traced by its 1-based number, so a failing expectation names the move, e.g.
    // "click 3" for the third slot of CutEqualsSaw.
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        const Click& k = c.clicks[i];
        // Banners are cleared and the log length noted before the click, so the checks below see
        // only what this move produced; otherwise a replayed file would still find the planner
        // texts of an earlier built one.
        clear_banners();
        const int lines_before = int(log_lines().size());
        click_anew(control<kerf::ImageButton>(w, "startstopbutton"));

        // The title is read before any wait: it must already say where the carriage goes, e.g.
        // "Moving 13.20 mm" for a pin move of 10 mm pin plus 3.2 mm saw.
        EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QString::fromUtf8(k.moving_title));
        EXPECT_FALSE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
        // Image 4 marks the button during a move; the click that ends the job expects image 0
        // again.
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 4);
        EXPECT_TRUE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
        // Both other tabs stay locked for the whole move, so no setting can be changed under a
        // running job.
        EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem2")));
        EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem3")));
        // A cached file starts at once; a new one is prepared first.
        if (k.built) {
            // A built file is still being planned and written when the click returns, so the
            // player cannot be playing yet; a cached one must start playing without that delay.
            EXPECT_NE(w.job().player().state(), State::Playing);
        } else {
            EXPECT_TRUE(wait_for_playing()) << "a cached file plays once its record is written";
        }

        // ASSERT rather than EXPECT: if the cut never becomes due, every later check of this click
        // and of the following clicks would read a job in the wrong state; the label text is
        // printed to show where it stopped.
        ASSERT_TRUE(wait_for_cut()) << control<QLabel>(w, "cutlabel")->text().toStdString();
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Make the cut now"));
        EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerCut));
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Continue"));
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->hint(),
                  QStringLiteral("Press to start movement for next cut"));
        EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
        // Which pass of which slot is said once, by the drawing's progress line.
        EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QStringLiteral("In position"));
        // The counter carries pass and slot, e.g. "Pass 2 of 4, slot 1 of 1" after the first fill
        // move of a 10 mm cut with a 3.2 mm saw.
        EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(), QString::fromUtf8(k.progress));
        // Only the count is checked per click; the coordinates are compared once after the last
        // move.
        EXPECT_EQ(int(chart_points(w).size()), k.points);
        // The job's fields stay as they are from the arrival at the start position on.
        EXPECT_FALSE(control<TFrame1>(w, "saw_width")->isEnabled());
        EXPECT_FALSE(control<TFrame1>(w, "start_x")->isEnabled());

        // The log is sliced from the length noted before the click, and each of the two lines must
        // appear exactly once, so a file played twice or the file of another move fails.
        const QString file = cache(k.file);
        const QStringList lines = log_lines().mid(lines_before);
        EXPECT_TRUE(lines.filter(QStringLiteral(" : playfilename: ") + file).size() == 1)
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral(" : Playing: ") + file).size() == 1);
        if (k.built) {
            // The planner's texts in order (a short move has no cruise phase), then the
            // writer's.
            const QStringList planner = planner_banners();
            // At least four texts: phase 1, phase 3, the writer's and the moving banner; phase 3
            // is looked for third from the end because a phase 2 text may or may not come before
            // it.
            ASSERT_GE(planner.size(), 4) << banners().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(planner.front(), QStringLiteral("Calculating phase 1 of 3"));
            EXPECT_EQ(planner.at(planner.size() - 3), QStringLiteral("Calculating phase 3 of 3"));
            EXPECT_EQ(planner.mid(planner.size() - 2),
                      QStringList({QStringLiteral("Creating sound file, PLEASE WAIT"),
                                   QStringLiteral("Moving, do not cut")}));
        } else {
            // A replayed file must raise no planner text at all; every banner is printed if one
            // appears.
            EXPECT_TRUE(planner_banners().isEmpty())
                << banners().join(QLatin1Char('|')).toStdString();
        }
        // Built or replayed, a move's first banner is the moving one and its last the cut one;
        // this moving text has no comma, unlike the writer's last text.
        EXPECT_EQ(banners().front(), QStringLiteral("Moving do not cut"));
        EXPECT_EQ(banners().back(), QStringLiteral("Make the cut now"));
    }

    // After the last moving click the chart holds every point of the job.
    const std::vector<QPointF> points = chart_points(w);
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // x values come from step counts divided by 40, so they are compared with a tolerance
        // while y is exact; a pass at 291 steps puts its point at 7.275 + 3.2 = 10.475 mm, and the
        // last pass of a 5 mm slot at 472 steps gives 11.8 + 3.2 = 15 mm, the slot's far edge.
        EXPECT_NEAR(points[i].x(), c.points[i].x(), 1e-9) << "point " << i;
        EXPECT_EQ(points[i].y(), c.points[i].y()) << "point " << i;
    }
    // Each cached file must hold its steps: for CutEqualsSaw, Start.wav 200 steps for 5 mm and
    // Pin.wav 528 steps for 13.2 mm.
    for (const auto& [name, steps] : c.files) EXPECT_EQ(file_pulses(cache(name)), steps) << name;

    // The last click ends the job: no move.
    const int lines_before = int(log_lines().size());
    // The click after the last cut ends the job instead of moving.
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Start"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->hint(),
              QStringLiteral("Press to start movement to Start position"));
    // The end is said plainly, where the carriage stands kept on the banner.
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(),
              QStringLiteral("Job finished: the carriage stands %1 from the job's origin")
                  .arg(QString::fromStdString(kerf::message_length(w.job().carriage_mm(), kerf::LengthUnit::mm))));
    EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerIdle));
    EXPECT_FALSE(control<kerf::ProgressChart>(w, "ProgressChart")->isVisible());
    EXPECT_TRUE(control<kerf::ImageView>(w, "workpiece_Image")->isVisible());
    EXPECT_FALSE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
    EXPECT_TRUE(control<TFrame1>(w, "saw_width")->isEnabled());
    EXPECT_TRUE(control<TFrame1>(w, "start_x")->isEnabled());
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem2")));
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem3")));
    EXPECT_EQ(control<QProgressBar>(w, "ProgressBar1")->value(), 0);
    // The end writes where the carriage stands and that the Move tab holds the way back.
    ASSERT_EQ(int(log_lines().size()), lines_before + 2);
    EXPECT_TRUE(log_lines()[lines_before].endsWith(control<QLabel>(w, "cutlabel")->text()));
    EXPECT_TRUE(log_lines()[lines_before + 1].contains(QStringLiteral("way back")));
    // The player is checked only after a 300 ms wait, so a stop that reaches it through the event
    // loop is counted.
    QTest::qWait(300);
    EXPECT_EQ(w.job().player().state(), State::Stopped);
}

// Saw 3.2, cut 10: three fill moves of 6.8 / 3 mm. Each pass stops at its kerf's place
// rounded to whole steps (1/40 mm): a slot at 5 mm has its passes at 200, 291, 381 and 472
// steps, so the fill moves are 91, 90 and 91 steps long and play two files.
double at(std::int64_t steps) { return double(steps) / 40.0; }  // the tests' 40 steps/mm

// Three plans. CutEqualsSaw has one pass per slot, and its third click replays Pin.wav built by
// the second. OneCut has four passes in one 10 mm slot, the last replaying the 91-step
// Fillcut.wav. TwoCutsOfTenWithSawOf3_2 puts its second slot at 25 mm, 1000 steps; from the first
// slot's last pass at 472 steps that is 528 steps, the 13.20 mm of Pin.wav. Its passes at 1091,
// 1181 and 1272 steps repeat the 91, 90 and 91 step fills, so the second slot builds only the pin
// move.
INSTANTIATE_TEST_SUITE_P(
    Plans, JobStages,
    testing::Values(JobCase{"CutEqualsSaw",
                            "3.2",
                            "3.2",
                            "10",
                            "3",
                            "5",
                            {{"Moving to Start position", "Start.wav", true,
                              "Pass 1 of 1, slot 1 of 3", 5},
                             {"Moving 13.20 mm", "Pin.wav", true,
                              "Pass 1 of 1, slot 2 of 3", 9},
                             {"Moving 13.20 mm", "Pin.wav", false,
                              "Pass 1 of 1, slot 3 of 3", 13}},
                            {{0, 0},
                             {0, 100},
                             {5, 100},
                             {5, 50},
                             {8.2, 50},
                             {8.2, 100},
                             {18.2, 100},
                             {18.2, 50},
                             {21.4, 50},
                             {21.4, 100},
                             {31.4, 100},
                             {31.4, 50},
                             {34.6, 50}},
                            {{"Start.wav", 200}, {"Pin.wav", 528}}},
                    JobCase{"OneCut",
                            "3.2",
                            "10",
                            "10",
                            "1",
                            "5",
                            {{"Moving to Start position", "Start.wav", true,
                              "Pass 1 of 4, slot 1 of 1", 5},
                             {"Moving 2.27 mm", "Fillcut.wav", true,
                              "Pass 2 of 4, slot 1 of 1", 6},
                             {"Moving 2.25 mm", "Fillcut-2.wav",
                              true, "Pass 3 of 4, slot 1 of 1", 7},
                             {"Moving 2.27 mm", "Fillcut.wav", false,
                              "Pass 4 of 4, slot 1 of 1", 8}},
                            {{0, 0},
                             {0, 100},
                             {5, 100},
                             {5, 50},
                             {8.2, 50},
                             {at(291) + 3.2, 50},
                             {at(381) + 3.2, 50},
                             {15, 50}},
                            {{"Start.wav", 200}, {"Fillcut.wav", 91}, {"Fillcut-2.wav", 90}}},
                    JobCase{"TwoCutsOfTenWithSawOf3_2",
                            "3.2",
                            "10",
                            "10",
                            "2",
                            "5",
                            {{"Moving to Start position", "Start.wav", true,
                              "Pass 1 of 4, slot 1 of 2", 5},
                             {"Moving 2.27 mm", "Fillcut.wav", true,
                              "Pass 2 of 4, slot 1 of 2", 6},
                             {"Moving 2.25 mm", "Fillcut-2.wav",
                              true, "Pass 3 of 4, slot 1 of 2", 7},
                             {"Moving 2.27 mm", "Fillcut.wav", false,
                              "Pass 4 of 4, slot 1 of 2", 8},
                             {"Moving 13.20 mm", "Pin.wav", true,
                              "Pass 1 of 4, slot 2 of 2", 12},
                             {"Moving 2.27 mm", "Fillcut.wav", false,
                              "Pass 2 of 4, slot 2 of 2", 13},
                             {"Moving 2.25 mm", "Fillcut-2.wav",
                              false, "Pass 3 of 4, slot 2 of 2", 14},
                             {"Moving 2.27 mm", "Fillcut.wav", false,
                              "Pass 4 of 4, slot 2 of 2", 15}},
                            {{0, 0},
                             {0, 100},
                             {5, 100},
                             {5, 50},
                             {8.2, 50},
                             {at(291) + 3.2, 50},
                             {at(381) + 3.2, 50},
                             {15, 50},
                             {15, 100},
                             {25, 100},
                             {25, 50},
                             {28.2, 50},
                             {at(1091) + 3.2, 50},
                             {at(1181) + 3.2, 50},
                             {35, 50}},
                            {{"Start.wav", 200},
                             {"Fillcut.wav", 91},
                             {"Fillcut-2.wav", 90},
                             {"Pin.wav", 528}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five clicks cover the start, three fill passes and the pin move of a two-slot job.
TEST_F(MovesTest, CountersOfEachMoveAreLoggedAsDetails) {
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=2\nstart_x=5\nlog_details=1\n");
    for (int i = 0; i < 5; ++i) {
        click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
        ASSERT_TRUE(wait_for_cut());
    }
    const QStringList counters = log_with(QStringLiteral("Fastcounter: "));
    // Four counter lines are expected for the five moves; the first and last are compared in full,
    // Fastcounter rising from 0 to 3 and processcounter from 2 to 5.
    EXPECT_EQ(counters.size(), 4);
    // front() and back() on an empty list would be undefined, so the ASSERT stops the test before
    // them.
    ASSERT_FALSE(counters.isEmpty());
    EXPECT_TRUE(counters.front().endsWith(QStringLiteral(
        " : Fastcounter: 0, cutcounter 0, processcounter: 2, stagecounter: 2, wcounter: 3")));
    EXPECT_TRUE(counters.back().endsWith(QStringLiteral(
        " : Fastcounter: 3, cutcounter 1, processcounter: 5, stagecounter: 5, wcounter: 3")));
    // The job start is logged once, whichever move it is.
    EXPECT_EQ(log_with(QStringLiteral(" : New program")).size(), 1);
    // Without "Details" the operator's lines stay, the files and counters go (the Move tab,
    // and the box on it, are locked during the job: set directly).
    control<QCheckBox>(w, "LogDetails")->setChecked(false);
    EXPECT_TRUE(log_with(QStringLiteral("Fastcounter: ")).isEmpty());
    EXPECT_TRUE(log_with(QStringLiteral(" : playfilename: ")).isEmpty());
    EXPECT_TRUE(log_with(QStringLiteral(" : Playing: ")).isEmpty());
    EXPECT_EQ(log_with(QStringLiteral(" : New program")).size(), 1);
    // The five lines match the five clicks made above.
    EXPECT_EQ(log_with(QStringLiteral(" from the job's origin.")).size(), 5);  // each move's position
}

// With start_x 0 the start move is shorter than half a step: no file is built or played, yet the
// job reaches its first cut as if the carriage had moved.
TEST_F(MovesTest, StartPositionThatNeedsNoMovement) {
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=1\nstart_x=0\nlog_details=1\n");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    // No file is set to play for this move.
    EXPECT_TRUE(w.job().play_file().isEmpty());  // nothing to play
    EXPECT_EQ(log_with(QStringLiteral("Distance less than half a step. no movement.")).size(), 1);
    EXPECT_TRUE(log_with(QStringLiteral(" : Playing: ")).isEmpty());
    // Start.wav must not exist, because no move was planned for it.
    EXPECT_FALSE(QFile::exists(cache("Start.wav")));
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QStringLiteral("In position"));
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(),
              QStringLiteral("Pass 1 of 4, slot 1 of 1"));
    const std::vector<QPointF> points = chart_points(w);
    // Five points, as for a real start move: the third and fourth stay at x 0 because the carriage
    // never left the origin, and the fifth lies one saw width, 3.2 mm, further on.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2], QPointF(0, 100));
    EXPECT_EQ(points[3], QPointF(0, 50));
    EXPECT_EQ(points[4], QPointF(3.2, 50));
    // The job goes on as if the carriage had arrived.
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->title(), QStringLiteral("In position"));
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(),
              QStringLiteral("Pass 2 of 4, slot 1 of 1"));
}

// Runs the first five moves of a two-slot job, quits it, then runs the same moves again: every
// file must be replayed unchanged.
TEST_F(MovesTest, SecondJobReplaysTheFilesOfTheFirst) {
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=2\nstart_x=5\n");
    for (int i = 0; i < 5; ++i) {
        click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
        ASSERT_TRUE(wait_for_cut());
    }
    // Ids are taken after the first job has built all four files.
    const auto start_id = file_id(cache("Start.wav"));
    const auto fill_id = file_id(cache("Fillcut.wav"));
    const auto fill_2_id = file_id(cache("Fillcut-2.wav"));
    const auto pin_id = file_id(cache("Pin.wav"));
    // A zero id would make the later equalities pass without any file, so the two last-built files
    // must have nonzero ids.
    ASSERT_NE(pin_id, 0u);
    ASSERT_NE(fill_2_id, 0u);
    // Quitting asks exactly one question, answered Yes, before the second job starts.
    click(control<kerf::ImageButton>(w, "jobquit"));
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);

    clear_banners();
    for (int i = 0; i < 5; ++i) {
        click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
        // In the second job every click must start playing a file, since all of them are cached.
        EXPECT_TRUE(wait_for_playing()) << "click " << i + 1;
        ASSERT_TRUE(wait_for_cut());
    }
    // No planner text may appear anywhere in the second job.
    EXPECT_TRUE(planner_banners().isEmpty()) << banners().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(file_id(cache("Start.wav")), start_id);
    EXPECT_EQ(file_id(cache("Fillcut.wav")), fill_id);
    EXPECT_EQ(file_id(cache("Fillcut-2.wav")), fill_2_id);
    EXPECT_EQ(file_id(cache("Pin.wav")), pin_id);
}

// A start position that differs only in its text replays Start.wav; a new position builds a
// separate start file and leaves the 5 mm one alone, while a fill move with the same step count is
// still replayed.
TEST_F(MovesTest, ChangedStartPositionRebuildsOnlyTheStartFile) {
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=1\nstart_x=5\n");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    click(control<kerf::ImageButton>(w, "jobquit"));
    press(dialogs().front(), QMessageBox::Yes);
    const auto start_id = file_id(cache("Start.wav"));
    const auto fill_id = file_id(cache("Fillcut.wav"));

    // "5.0" is another text for the same number: the start file is replayed.
    control<TFrame1>(w, "start_x")->setText(QStringLiteral("5.0"));
    clear_banners();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    // Start.wav is replayed and its id is kept.
    EXPECT_TRUE(planner_banners().isEmpty());
    EXPECT_EQ(w.job().play_file(), cache("Start.wav"));
    EXPECT_EQ(file_id(cache("Start.wav")), start_id);

    // Another start position builds a start file of its own; the first one stays for 5 mm.
    click(control<kerf::ImageButton>(w, "jobquit"));
    press(dialogs().front(), QMessageBox::Yes);
    // 6 mm is 240 steps rather than 200, so the start file must be built anew.
    control<TFrame1>(w, "start_x")->setText(QStringLiteral("6"));
    clear_banners();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    // Read right after the click, the player is not yet playing: the new file is still being
    // built.
    EXPECT_NE(w.job().player().state(), State::Playing);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_FALSE(planner_banners().isEmpty());
    EXPECT_NE(w.job().play_file(), cache("Start.wav"));
    // The new file holds exactly the steps for 6 mm, under a name other than Start.wav.
    EXPECT_EQ(file_pulses(w.job().play_file()), steps_for(6));
    EXPECT_EQ(file_id(cache("Start.wav")), start_id);
    // The fill move (6 mm + 6.8 / 3 mm, 240 to 331 steps) has the count of the first job's.
    clear_banners();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    EXPECT_TRUE(planner_banners().isEmpty());
    // From 240 to 331 steps is 91 steps, the count of Fillcut.wav, so that file is played again
    // without a rebuild.
    EXPECT_EQ(w.job().play_file(), cache("Fillcut.wav"));
    EXPECT_EQ(file_id(cache("Fillcut.wav")), fill_id);
}

// ---- Rejected values --------------------------------------------------------------------

struct RejectCase {
    // Suffix of the test name.
    const char* name;
    const char* values;  // settings lines
    // Expected text of the refusal dialog and, after Ok, of the label and the last log line.
    const char* message;
};

// Lets Google Test report a failing rejection case by its name.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class Rejection : public MovesTest,
                  public testing::WithParamInterface<std::tuple<RejectCase, bool>> {};

// A refused start shows one information dialog with only Ok and leaves settings, job and player
// untouched; only pressing Ok copies the message to the label, the log and the callout label,
// while closing the dialog leaves them as they were.
TEST_P(Rejection, DialogThenBannerOnlyWithOk) {
    const auto& [c, ok] = GetParam();
    kerf::MainWindow& w = open_moves(c.values);
    // The settings file is read before the click, so any write during the refusal shows as a
    // difference.
    const QByteArray ini_before = read_ini();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs().front()->icon(), QMessageBox::Information);
    EXPECT_EQ(dialogs().front()->standardButtons(), QMessageBox::Ok);
    // No job started: nothing saved, nothing moving.
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_FALSE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
    // Byte for byte equal: a refused job saves nothing.
    EXPECT_EQ(read_ini(), ini_before);
    if (ok) {
        press(dialogs().front(), QMessageBox::Ok);
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(w.banner_colour(), QColor::fromRgba(kerf::kBannerIdle));
        ASSERT_FALSE(log_lines().isEmpty());
        EXPECT_TRUE(
            log_lines().back().endsWith(QStringLiteral(" : ") + QString::fromUtf8(c.message)));
        EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().endsWith(QString::fromUtf8(c.message)));  // critical
    } else {
        // reject() closes the dialog the way Escape or the window's close button would, without
        // pressing Ok.
        dialogs().front()->reject();  // closed with Escape or the window's close button
        // The dialog is deleted only through a deferred delete; flushing those events lets the
        // check that no dialogs are left hold in this branch too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The label keeps the window's default text, and no log line is written.
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Kerfplanner"));
        EXPECT_TRUE(log_lines().isEmpty());
    }
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_EQ(w.job().player().state(), State::Stopped);
    // No start file may exist after any refusal.
    EXPECT_FALSE(QFile::exists(cache("Start.wav")));
}

// Each of the six cases runs twice, once answered with Ok and once closed, giving twelve
// instances.
INSTANTIATE_TEST_SUITE_P(
    Values, Rejection,
    testing::Combine(
        testing::Values(RejectCase{"SawBigger", "saw_width=3.3\ncut_width=3.2\n",
                                   "Saw width 3.30 mm is bigger than cut width 3.20 mm: board A's "
                                   "slots cannot be cut"},
                        RejectCase{"NoCuts", "no_cuts=0\n",
                                   "Please do not enter numbers less than or equal zero"},
                        RejectCase{"ZeroPin", "pin_width=0\n",
                                   "Please do not enter numbers less than or equal zero"},
                        // Refusals that need the machine's steps, before the first move.
                        RejectCase{"SawShorterThanAStep", "saw_width=0.0001\n",
                                   "Saw width 0.0001 mm is less than one motor step (0.025 mm): "
                                   "the carriage cannot move the saw on by its width. Check the "
                                   "saw width and the motion settings."},
                        RejectCase{"PastTheCarriageTravel", "travel=25\n",
                                   "Board A needs 30.00 mm of carriage travel from the start of "
                                   "the job, and the carriage travels 25.00 mm (Settings tab). "
                                   "Use fewer cuts, or check the carriage travel."},
                        RejectCase{"MateCannotBeCut", "pin_width=3\nsaw_width=4\n",
                                   "Board B's slots (pin width + fit/2) would be 3.00 mm wide, "
                                   "narrower than the saw (4.00 mm): make the pin width at least "
                                   "4.00 mm"}),
        testing::Bool()),
    [](const auto& info) {
        // Instance names must be unique, so the answer is appended to the case name, e.g.
        // "SawBigger_Ok" and "SawBigger_Closed".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_Ok" : "_Closed");
    });

// A saw width that makes many passes (a typo of 0.32 for 3.2) is asked about before the
// first move; No is the default and starts nothing.
TEST_F(MovesTest, ManyPassesAreAskedAboutFirst) {
    // A saw of 0.32 mm for a 20 mm cut must raise the question of 67 passes.
    kerf::MainWindow& w = open_moves("saw_width=0.32\ncut_width=20\n");
    // The settings are read before the first click so that answering No can be shown to save
    // nothing.
    const QByteArray ini_before = read_ini();
    const QString question =
        QStringLiteral("Saw width 0.32 mm: 67 passes for each slot. Is the saw width right?");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), question);
    // No is the default button, so Enter on the question starts nothing.
    EXPECT_EQ(dialogs().front()->defaultButton(), dialogs().front()->button(QMessageBox::No));
    press(dialogs().front(), QMessageBox::No);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
    EXPECT_EQ(read_ini(), ini_before);
    EXPECT_FALSE(QFile::exists(cache("Start.wav")));

    // The question comes again on the next click; Yes starts the job, which then must reach its
    // first cut and be quit.
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "jobquit")->isVisible());
    ASSERT_TRUE(wait_for_cut());
    click(control<kerf::ImageButton>(w, "jobquit"));
    press(dialogs().front(), QMessageBox::Yes);
}

// A manual move longer than the carriage travel is refused; an empty travel checks nothing.
TEST_F(MovesTest, ManualMovePastTheTravelIsRefused) {
    // The travel is 50 mm and the manual distance 60 mm.
    kerf::MainWindow& w = open_moves("travel=50\ndistance=60\n");
    // homebutton is reached on TabItem3, selected directly.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(),
              QStringLiteral("A move of 60.00 mm would run past the carriage travel of 50.00 mm "
                             "(Settings tab). Enter a shorter distance, or check the carriage "
                             "travel."));
    press(dialogs().front(), QMessageBox::Ok);
    // The refusal starts no move: the button keeps image 0 and no Home.wav is written.
    EXPECT_EQ(control<kerf::ImageButton>(w, "homebutton")->imageIndex(), 0);
    EXPECT_FALSE(QFile::exists(cache("Home.wav")));
}

// The job runs with the values it started with: its fields are closed from the first move
// on, so that what the window shows is what the job cuts.
TEST_F(MovesTest, JobFieldsAreClosedFromTheFirstMove) {
    // Checks the job fields right after the click, before the carriage has arrived anywhere, and
    // that quitting the job opens them again.
    kerf::MainWindow& w =
        open_moves("saw_width=3.2\ncut_width=10\npin_width=10\nno_cuts=2\nstart_x=5\n");
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    // Every one of the five fields must be locked once the first move is under way.
    for (TFrame1* field : {control<TFrame1>(w, "saw_width"), control<TFrame1>(w, "cut_width"), control<TFrame1>(w, "Pin_width"), control<TFrame1>(w, "no_cuts"), control<TFrame1>(w, "start_x")})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    ASSERT_TRUE(wait_for_cut());
    click(control<kerf::ImageButton>(w, "jobquit"));
    press(dialogs().front(), QMessageBox::Yes);
    // Quitting with Yes unlocks the fields again; saw_width stands for all of them.
    EXPECT_TRUE(control<TFrame1>(w, "saw_width")->isEnabled());
}

}  // namespace

// During a job the chart is shown under the run button: Tab must not stop on it, where the
// focus would be held without a frame (seen after Escape and No, then Tab).
TEST_F(MovesTest, DuringAJobTabNeverStopsOnTheChart) {
    // With the focus set on the run button during a job, six Tab presses are made; at each stop
    // the focused widget must exist and must not be a QAbstractScrollArea.
    kerf::MainWindow& w = open_moves();
    click_anew(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    // Tab focus on the run button starts the round from the control a foot switch or key would
    // use.
    control<kerf::ImageButton>(w, "startstopbutton")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 6; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // qobject_cast gives null for any widget that is not a QAbstractScrollArea, so every
        // scroll area reached by Tab fails here with its class name.
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focus), nullptr)
            << "Tab stop without a visible focus: " << focus->metaObject()->className();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
}
