// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A job survives closing the window: the close asks first, the next start offers to go on
// where the job was left, and its end says where the carriage stands and offers the way
// back on the Move tab.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "image_button.h"
#include "move_record.h"
#include "numbers.h"
#include "moves_fixture.h"
#include "push_button.h"
#include "resume_panel.h"
#include "tab_control.h"

namespace {

// Three cuts of one saw width each at 40 steps per mm: the start at 160 steps, the slots
// at 488 and 816.
const QByteArray kThreeCuts = "saw_width=3.2\ncut_width=3.2\npin_width=5\nno_cuts=3\nstart_x=4\n";

using ResumeTest = MovesTest;

TEST_F(ResumeTest, ClosedWithAJobOpenItGoesOnAtTheNextStart) {
    kerf::MainWindow& w = open_moves(kThreeCuts);
    EXPECT_FALSE(control<kerf::ResumePanel>(w, "resume_panel")->isVisible());
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());

    // The title bar's close button asks first; No is the default, and keeps the job.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs().size(), 1);
    QMessageBox* question = dialogs().front();
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("A job is open. Close Kerfplanner?")));
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    EXPECT_EQ(question->escapeButton(), question->button(QMessageBox::No));
    EXPECT_FALSE(w.close()) << "a second close while the question is open asks nothing more";
    EXPECT_EQ(dialogs().size(), 1);
    press(question, QMessageBox::No);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.job().state(), kerf::RunState::AwaitingCut);

    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ini_value(QStringLiteral("job/slot")), QStringLiteral("1"));
    EXPECT_EQ(ini_value(QStringLiteral("job/pass")), QStringLiteral("1"));
    EXPECT_EQ(ini_value(QStringLiteral("job/carriage_steps")), QStringLiteral("160"));

    // The next start offers the job where it was left.
    kerf::MainWindow& again = open();
    auto* panel = control<kerf::ResumePanel>(again, "resume_panel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(control<QLabel>(again, "resume_text")->text(),
              QStringLiteral("An interrupted job: the carriage stands 4.00 mm from the job's "
                             "origin, at Pass 1 of 1, slot 1 of 3."));
    EXPECT_EQ(control<kerf::PushButton>(again, "resume_next")->text(),
              QStringLiteral("Go on at Pass 1 of 1, slot 2 of 3"));
    EXPECT_EQ(control<kerf::PushButton>(again, "resume_repeat")->text(),
              QStringLiteral("Cut Pass 1 of 1, slot 1 of 3 again"));
    // The picker starts at the pass that is due.
    EXPECT_EQ(control<QComboBox>(again, "resume_later_choice")->count(), 2);
    EXPECT_EQ(control<QComboBox>(again, "resume_later_choice")->currentText(),
              QStringLiteral("Pass 1 of 1, slot 2 of 3"));

    // The operator confirms where the carriage stands; No is the default.
    click(control<kerf::PushButton>(again, "resume_next"));
    ASSERT_EQ(dialogs().size(), 1);
    question = dialogs().front();
    EXPECT_TRUE(question->text().startsWith(
        QStringLiteral("The carriage must stand 4.00 mm from the job's origin")))
        << question->text().toStdString();
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    press(question, QMessageBox::Yes);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(again.job().stage_number(), 2);
    EXPECT_EQ(again.job().carriage_steps(), 488);
    EXPECT_EQ(file_pulses(again.job().play_file()), 488 - 160);
    EXPECT_FALSE(panel->isVisible());

    click(control<kerf::ImageButton>(again, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(again.job().carriage_steps(), 816);
    click(control<kerf::ImageButton>(again, "startstopbutton"));  // the end

    // The end said plainly and kept; the Move tab holds the way back.
    EXPECT_EQ(control<QLabel>(again, "cutlabel")->text(),
              QStringLiteral("Job finished: the carriage stands 20.40 mm from the job's origin"));
    EXPECT_TRUE(log_lines().filter(QStringLiteral("Job finished: the carriage stands 20.40 mm")).size() == 1);
    EXPECT_EQ(control<TFrame1>(again, "distance")->text(), QStringLiteral("20.4"));
    control<kerf::TabControl>(again, "TabControl1")->setCurrentWidget(control<QWidget>(again, "TabItem3"));
    EXPECT_TRUE(control<QLabel>(again, "move_note")->isVisible());
    EXPECT_TRUE(control<QLabel>(again, "move_note")->text().contains(QStringLiteral("direction switch")));
    // The finished job is forgotten.
    EXPECT_EQ(ini_value(QStringLiteral("job/slot")), QStringLiteral("<missing>"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(again.close()) << "no job open: no question";
}

// A stored job that cannot be read is said by what is wrong, offers no move, and goes
// only when the operator gives it up.
TEST_F(ResumeTest, ADamagedStoredJobIsSaidAndCanBeGivenUp) {
    kerf::MainWindow& w = open_moves(
        kThreeCuts + "job/saw_width=3.2\njob/start_x=4\njob/cuts=3\njob/pin_width=5\n"
                     "job/cut_width=3.2\njob/board=a\njob/fit=0\njob/units=mm\njob/steps_rev=200\n"
                     "job/mm_rev=5\njob/slot=2\njob/pass=second\njob/carriage_steps=488\n");
    auto* panel = control<kerf::ResumePanel>(w, "resume_panel");
    EXPECT_TRUE(panel->isVisible());
    const QString text = control<QLabel>(w, "resume_text")->text();
    EXPECT_TRUE(text.contains(QStringLiteral("(job/pass)"))) << text.toStdString();
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), text);
    EXPECT_FALSE(control<kerf::PushButton>(w, "resume_next")->isVisible());
    EXPECT_FALSE(control<kerf::PushButton>(w, "resume_repeat")->isVisible());
    EXPECT_EQ(ini_value(QStringLiteral("job/pass")), QStringLiteral("second")) << "kept as it is";

    click(control<kerf::PushButton>(w, "resume_give_up"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->defaultButton(), dialogs().front()->button(QMessageBox::No));
    press(dialogs().front(), QMessageBox::Yes);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(ini_value(QStringLiteral("job/pass")), QStringLiteral("<missing>"));
    EXPECT_EQ(ini_value(QStringLiteral("job/saw_width")), QStringLiteral("<missing>"));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.2"));
}

}  // namespace

namespace {

// The job of kThreeCuts kept at slot 1 (160 steps), as the move to slot 2 began.
const QByteArray kKeptAtSlotOne =
    "job/saw_width=3.2\njob/start_x=4\njob/cuts=3\njob/pin_width=5\njob/cut_width=3.2\n"
    "job/board=a\njob/fit=0\njob/units=mm\njob/steps_rev=200\njob/mm_rev=5\njob/slot=1\n"
    "job/pass=1\njob/carriage_steps=160\n";

// The program ended during the move from slot 1 (160 steps) to slot 2 (488): the next start
// says so, shows neither end as the position, and goes on only once the operator says where
// the carriage stands, within what the move could have done.
TEST_F(ResumeTest, AMoveUnderWayWhenTheProgramEndedAsksWhereTheCarriageStands) {
    kerf::MoveRecord record;
    record.sequence = 7;
    record.phase = kerf::MoveRecord::Phase::begun;
    record.from_steps = 160;
    record.to_steps = 488;
    record.stage = 2;
    record.slot = 1;
    record.pass = 0;
    record.steps_rev = 200;
    record.mm_rev = 5;
    ASSERT_FALSE(kerf::write_move_record(
        (data_dir() + QStringLiteral("/records/job-move.record")).toStdString(), record));

    kerf::MainWindow& w = open_moves(kThreeCuts + kKeptAtSlotOne);
    ASSERT_TRUE(w.job().resume_offer().has_value());
    EXPECT_FALSE(w.job().resume_offer()->position_known());
    const QString said = control<QLabel>(w, "resume_text")->text();
    EXPECT_TRUE(said.startsWith(QStringLiteral(
        "A move from 4.00 mm to 12.20 mm was under way when Kerfplanner ended. The carriage "
        "stands somewhere between.")))
        << said.toStdString();
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), said);
    EXPECT_FALSE(control<kerf::PushButton>(w, "resume_next")->isVisible());
    EXPECT_FALSE(control<kerf::PushButton>(w, "resume_repeat")->isVisible());
    EXPECT_EQ(control<kerf::PushButton>(w, "resume_did_not_move")->text(),
              QStringLiteral("It did not move: it stands at 4.00 mm"));
    EXPECT_EQ(control<kerf::PushButton>(w, "resume_got_there")->text(),
              QStringLiteral("It got there: it stands at 12.20 mm"));
    // Nothing goes on from a place the program does not know.
    const kerf::MotionSettings motion = *w.job().offer_motion();
    EXPECT_FALSE(w.job().resume_job(2, motion).value_or(QString()).isEmpty());
    EXPECT_EQ(w.job().kind(), kerf::RunKind::None);

    // A measured length the move could not have left it at is refused; one within is taken.
    auto* measured = control<QLineEdit>(w, "resume_measured");
    const struct {
        const char* typed;
        bool taken;
    } lengths[] = {{"3.9", false}, {"12.3", false}, {"abc", false}, {"8.25", true}};
    for (const auto& l : lengths) {
        measured->setText(QString::fromLatin1(l.typed));
        click(control<kerf::PushButton>(w, "resume_use_measured"));
        EXPECT_EQ(dialogs().isEmpty(), l.taken) << l.typed;
        close_dialogs();
        EXPECT_EQ(w.job().resume_offer()->position_known(), l.taken) << l.typed;
    }
    // 8.25 mm is 330 steps: kept, and a restart knows it.
    EXPECT_EQ(w.job().resume_offer()->carriage.lowest, 330);
    EXPECT_EQ(ini_value(QStringLiteral("job/carriage_steps")), QStringLiteral("330"));
    ASSERT_TRUE(control<kerf::PushButton>(w, "resume_next")->isVisible());
    EXPECT_EQ(control<kerf::PushButton>(w, "resume_next")->text(),
              QStringLiteral("Go on at Pass 1 of 1, slot 2 of 3"));
    close_window();
    kerf::MainWindow& again = open();
    ASSERT_TRUE(again.job().resume_offer().has_value());
    EXPECT_TRUE(again.job().resume_offer()->position_known());
    EXPECT_EQ(again.job().resume_offer()->carriage.lowest, 330);

    // Gone on with: the move is the difference to slot 2, and the job goes on from there.
    click(control<kerf::PushButton>(again, "resume_next"));
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(again.job().carriage_steps(), 488);
    EXPECT_EQ(file_pulses(again.job().play_file()), 488 - 330);
}

// A move that fails mid-job offers its ways on at once, on the Program page: the banner
// says so, and going on plays the rest of the move from the counted position.
TEST_F(ResumeTest, AFailedMoveOffersItsWaysOnRightThere) {
    kerf::MainWindow& w = open_moves("saw_width=3.2\ncut_width=3.2\npin_width=5\nno_cuts=3\nstart_x=200\n");
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().player().pulsesPlayed() > 100; }));
    w.job().player().stop();  // the sound ends, not by the operator's Stop
    ASSERT_TRUE(wait_for_banner(QStringLiteral("Error: ")));
    EXPECT_EQ(w.job().phase(), kerf::JobPhase::Failed);
    const QString banner = control<QLabel>(w, "cutlabel")->text();
    ASSERT_TRUE(w.job().resume_offer().has_value());
    const kerf::CarriageRange at = w.job().resume_offer()->carriage;
    auto* panel = control<kerf::ResumePanel>(w, "resume_panel");
    EXPECT_TRUE(panel->isVisible());
    if (at.exact()) {
        EXPECT_TRUE(banner.endsWith(QStringLiteral(
            "The job is kept: choose below the job's fields how it goes on, or give it up.")))
            << banner.toStdString();
        EXPECT_EQ(at.lowest, w.job().carriage_steps());
    } else {
        // Where the output could not confirm the count (PipeWire), the operator says first.
        EXPECT_TRUE(banner.contains(QStringLiteral("measure where the carriage stands"))) << banner.toStdString();
        control<QLineEdit>(w, "resume_measured")
            ->setText(QString::fromStdString(kerf::format_length(double(at.lowest) / kStepsPerMm, kerf::LengthUnit::mm)));
        click(control<kerf::PushButton>(w, "resume_use_measured"));
        ASSERT_TRUE(w.job().resume_offer()->position_known());
    }
    const std::int64_t counted = w.job().resume_offer()->carriage.lowest;
    ASSERT_TRUE(control<kerf::PushButton>(w, "resume_next")->isVisible());
    EXPECT_EQ(control<kerf::PushButton>(w, "resume_next")->text(),
              QStringLiteral("Go on at Pass 1 of 1, slot 1 of 3"));
    click(control<kerf::PushButton>(w, "resume_next"));
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(w.job().carriage_steps(), steps_for(200));
    EXPECT_EQ(file_pulses(w.job().play_file()), steps_for(200) - counted);
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
