// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A job survives closing the window: the close asks first, the next start offers to go on
// where the job was left, and its end says where the carriage stands and offers the way
// back on the Move tab.

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "image_button.h"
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
