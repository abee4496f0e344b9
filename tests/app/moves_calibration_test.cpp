// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The lead screw calibrated from a real move: the steps the output played and the distance
// the operator measured give the lead-screw advance, corrected from the current one.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "moves_fixture.h"

namespace {

class LeadScrewCalibration : public MovesTest {
  protected:
    // The window on the Settings tab, with the fast motion settings of these steps_rev and
    // maxfreq.
    kerf::MainWindow& open_settings(int steps_rev, int maxfreq) {
        write_ini(full_ini(QStringLiteral("minfreq=1000\nmaxfreq=%1\nst_time=0.01\nsteps_rev=%2\nmm_rev=5\n")
                               .arg(maxfreq)
                               .arg(steps_rev)
                               .toLatin1()));
        kerf::MainWindow& w = open();
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
        return w;
    }
    void type(const char* edit, const QString& text) { control<QLineEdit>(window(), edit)->setText(text); }
    void press_button(const char* button) {
        auto* b = control<QPushButton>(window(), button);
        ASSERT_TRUE(b->isEnabled()) << button;
        click(b);
    }
    QString text_of(const char* label) { return control<QLabel>(window(), label)->text(); }
};

// A screw that needs 794.5 steps per revolution where the driver is set to 800: one move
// of 100 mm and one measurement correct it.
TEST_F(LeadScrewCalibration, An800StepSettingCorrectedTo794_5) {
    kerf::MainWindow& w = open_settings(800, 19000);
    type("calibdistance", QStringLiteral("100"));
    press_button("calibmove");
    EXPECT_EQ(control<QPushButton>(w, "calibmove")->text(), QStringLiteral("Stop"));
    ASSERT_TRUE(wait_for_idle()) << text_of("cutlabel").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().state() == kerf::RunState::Idle; }, 10000));
    EXPECT_EQ(w.job().carriage_steps(), 16000);
    EXPECT_EQ(text_of("calibmoved"),
              QStringLiteral("The output played 16000 steps, 100.00 mm by the current settings. "
                             "Measure how far the carriage really moved and enter it."));
    EXPECT_EQ(control<QPushButton>(w, "calibmove")->text(), QStringLiteral("Move"));

    // Measurements that cannot be right are refused; the move stays to be measured.
    struct Refusal {
        const char* measured;
        const char* message;
    };
    for (const Refusal& r : {Refusal{"150", "The carriage moved 100.00 mm by the program's count and "
                                            "150.00 mm by your measurement, 50 % apart"},
                             Refusal{"79", "The carriage moved 100.00 mm by the program's count and "
                                           "79.00 mm by your measurement, -21 % apart"},
                             Refusal{"-100.69", "The measured distance must be a number above zero"},
                             Refusal{"about 100", "Distance measured: \"about 100\" is not a length in mm"}}) {
        SCOPED_TRACE(r.measured);
        type("calibmeasured", QString::fromLatin1(r.measured));
        press_button("calibleadcheck");
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_TRUE(dialogs().front()->text().startsWith(QString::fromUtf8(r.message)))
            << dialogs().front()->text().toStdString();
        close_dialogs();
        EXPECT_FALSE(control<QPushButton>(w, "calibleadapply")->isEnabled());
    }

    // 16000 steps moved the carriage 100.69 mm: 794.5 steps make a revolution of 5 mm.
    type("calibmeasured", QStringLiteral("100.69"));
    press_button("calibleadcheck");
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(text_of("calibleadresult"),
              QStringLiteral("Lead-screw advance: 5.00 mm now, 5.0345 mm corrected. The screw moves as "
                             "if it needed 794.5 steps per revolution where 800 are set."));
    EXPECT_EQ(control<TFrame1>(w, "mm_rev")->text(), QStringLiteral("5")) << "shown, not applied";
    press_button("calibleadapply");
    ASSERT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<TFrame1>(w, "mm_rev")->text(), QStringLiteral("5.0345"));
    EXPECT_EQ(control<TFrame1>(w, "steps_rev")->text(), QStringLiteral("800"));
    EXPECT_EQ(ini_value(QStringLiteral("mm_rev")), QStringLiteral("5.0345"));
    EXPECT_EQ(ini_value(QStringLiteral("calibration/1")), QStringLiteral("mm_rev:5:5.0345"));

    // The next 100 mm play the corrected steps.
    press_button("calibmove");
    ASSERT_TRUE(wait_for_idle()) << text_of("cutlabel").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().state() == kerf::RunState::Idle; }, 10000));
    EXPECT_EQ(w.job().carriage_steps(), 15890);  // 100 × 800 / 5.0345

    // Undone, the advance is the one before.
    press_button("calibundo");
    EXPECT_EQ(control<TFrame1>(w, "mm_rev")->text(), QStringLiteral("5"));
    EXPECT_EQ(ini_value(QStringLiteral("mm_rev")), QStringLiteral("5"));
    EXPECT_EQ(control<QListWidget>(w, "calibhistory")->count(), 0);
}

// The calibration move is stopped by its own button; what played is what is measured.
TEST_F(LeadScrewCalibration, AStoppedMoveIsMeasuredByTheStepsThatPlayed) {
    kerf::MainWindow& w = open_settings(200, 2000);
    type("calibdistance", QStringLiteral("100"));
    press_button("calibmove");
    ASSERT_TRUE(wait_for_playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().player().currentTime() > 300; }, 30000));
    // The page stays in front with every setting locked; its button stops the move.
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem2"));
    EXPECT_FALSE(control<TFrame1>(w, "mm_rev")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "Saveset")->isEnabled());
    EXPECT_EQ(control<QPushButton>(w, "calibmove")->text(), QStringLiteral("Stop"));
    press_button("calibmove");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().state() == kerf::RunState::Idle; }, 10000));
    const std::int64_t played = w.job().carriage_steps();
    ASSERT_GT(played, 0);
    ASSERT_LT(played, 4000);
    EXPECT_TRUE(text_of("calibmoved").startsWith(QStringLiteral("The output played %1 steps").arg(played)))
        << text_of("calibmoved").toStdString();
    EXPECT_TRUE(control<TFrame1>(w, "mm_rev")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "Saveset")->isEnabled());
}

}  // namespace
