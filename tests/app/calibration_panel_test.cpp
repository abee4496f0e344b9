// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The calibration panel of the Settings tab without a move: the test slot pair corrects
// the saw width and the fit, applied only on Apply, kept in a history that survives a
// restart and can be undone; what cannot be used is refused in the operator's words and
// changes nothing.

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "calibration.h"
#include "job_plan.h"
#include "window_fixture.h"

namespace {

// The case table's typed texts are written as UTF-8 literals.
QString u(const char* text) { return QString::fromUtf8(text); }

class CalibrationPanelTest : public WindowTest {
  protected:
    // The window on the Settings tab.
    kerf::MainWindow& open_settings(const QByteArray& extra = {}) {
        // The settings file is written before the window opens. Tests can pass extra lines to
        // start with a fit already set or with a stored history.
        write_ini(full_ini(extra));
        kerf::MainWindow& w = open();
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
        return w;
    }
    void type(const char* edit, const QString& text) {
        // The text is set directly, without key events.
        control<QLineEdit>(window(), edit)->setText(text);
    }
    void click(const char* button) {
        // An ASSERT inside a helper ends only the helper, not the test. The message still names
        // the disabled button, which a click on it could never trigger.
        auto* b = control<QPushButton>(window(), button);
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString text_of(const char* label) { return control<QLabel>(window(), label)->text(); }
    int history_rows() { return control<QListWidget>(window(), "calibhistory")->count(); }

    // The widths the design values plan for the test slot pair (3.2 mm saw, slots and
    // pins of 10 mm, 1000 steps per mm), with this fit.
    static kerf::TestCutPlan planned(double fit = 0) {
        kerf::JobInputs inputs;
        inputs.fit = fit;
        inputs.saw_width = 3.2;
        inputs.start_x = 0;
        inputs.cuts = 2;
        inputs.pin_width = 10;
        inputs.cut_width = 10;
        // std::get throws if test_cut_plan returns its other alternative, so inputs that no longer
        // give a plan fail the test loudly.
        return std::get<kerf::TestCutPlan>(kerf::test_cut_plan(inputs, 1000));
    }
    static QString mm(double value) { return QString::fromStdString(kerf::format_length(value, kerf::LengthUnit::mm)); }
};

TEST_F(CalibrationPanelTest, ATestSlotPairCorrectsTheSawAndTheFitAndIsUndone) {
    kerf::MainWindow& w = open_settings();
    const kerf::TestCutPlan plan = planned();
    // The label numbers slots from 1, while slot_index starts at 0.
    EXPECT_TRUE(text_of("calibtestcut").contains(QStringLiteral("Cut slot %1 of board A").arg(plan.slot_index + 1)))
        << text_of("calibtestcut").toStdString();
    EXPECT_FALSE(control<QPushButton>(w, "calibjointapply")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "calibundo")->isEnabled());

    // The saw cuts 0.2 mm wider than entered; the joint wants 0.1 mm more play.
    type("calibslot", mm(plan.slot_mm + 0.2));
    type("calibfinger", mm(plan.finger_mm - 0.2));
    type("calibtight", QStringLiteral("0.1"));
    click("calibjointcheck");
    ASSERT_TRUE(dialogs().isEmpty());
    // The measured play is (slot + 0.2) − (finger − 0.2). The fit is then corrected by that play
    // plus the 0.1 mm of "too tight".
    const double play = plan.slot_mm - plan.finger_mm + 0.4;
    const QString fit = QString::fromStdString(kerf::message_length(play + 0.1, kerf::LengthUnit::mm));
    EXPECT_EQ(text_of("calibjointresult"),
              QStringLiteral("Saw width: 3.20 mm now, 3.40 mm corrected. Fit: 0.00 mm now, %1 corrected. "
                             "The test joint had a play of %2.")
                  .arg(fit, QString::fromStdString(kerf::message_length(play, kerf::LengthUnit::mm))));
    // Shown, not applied.
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.2"));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.2"));

    click("calibjointapply");
    ASSERT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.4"));
    EXPECT_EQ(control<TFrame1>(w, "fit")->text(), mm(play + 0.1));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.4"));
    EXPECT_EQ(ini_value(QStringLiteral("fit")), mm(play + 0.1));
    EXPECT_EQ(ini_value(QStringLiteral("calibration/count")), QStringLiteral("1"));
    EXPECT_EQ(history_rows(), 1);
    // After applying, the same result cannot be applied a second time.
    EXPECT_FALSE(control<QPushButton>(w, "calibjointapply")->isEnabled()) << "applied once";
    EXPECT_EQ(log_lines().filter(QStringLiteral("Calibration applied: Saw width 3.20 mm → 3.40 mm; Fit 0.00 mm → ")).size(), 1);

    // The history is kept across a restart, and undone from there.
    close_window();
    kerf::MainWindow& again = open();
    control<kerf::TabControl>(again, "TabControl1")->setCurrentWidget(control<QWidget>(again, "TabItem2"));
    EXPECT_EQ(history_rows(), 1);
    // Undo restores both values the entry changed, saw width and fit, and the count drops back to
    // 0.
    click("calibundo");
    ASSERT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<TFrame1>(again, "saw_width")->text(), QStringLiteral("3.2"));
    EXPECT_EQ(control<TFrame1>(again, "fit")->text(), QStringLiteral("0"));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.2"));
    EXPECT_EQ(ini_value(QStringLiteral("calibration/count")), QStringLiteral("0"));
    EXPECT_EQ(history_rows(), 0);
    EXPECT_FALSE(control<QPushButton>(again, "calibundo")->isEnabled());
}

TEST_F(CalibrationPanelTest, WithoutAJudgementOnlyTheSawChanges) {
    kerf::MainWindow& w = open_settings("fit=0.15\n");
    const kerf::TestCutPlan plan = planned(0.15);
    // Only the slot is given, 0.1 mm narrower: the saw becomes 3.10 mm and the fit of 0.15 is left
    // alone.
    type("calibslot", mm(plan.slot_mm - 0.1));  // the slot alone: the saw cuts narrower
    click("calibjointcheck");
    // The first 43 characters are just the saw sentence.
    EXPECT_EQ(text_of("calibjointresult").left(43), QStringLiteral("Saw width: 3.20 mm now, 3.10 mm corrected. "));
    click("calibjointapply");
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.1"));
    EXPECT_EQ(control<TFrame1>(w, "fit")->text(), QStringLiteral("0.15"));
    // A history entry holds the setting name, the old value and the new value, separated by
    // colons.
    EXPECT_EQ(ini_value(QStringLiteral("calibration/1")), QStringLiteral("saw_width:3.2:3.1"));
}

// What cannot be used is said, and nothing is offered to apply nor written.
TEST_F(CalibrationPanelTest, Refusals) {
    const kerf::TestCutPlan plan = planned();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QString>> typed;
        const char* button;
        const char* message;  // the dialog's text starts with it
    };
    const Case cases[] = {
        {"distance not a length", {{"calibdistance", u("ten")}}, "calibmove",
         "Distance to move: \"ten\" is not a length in mm"},
        {"distance zero", {{"calibdistance", u("0")}}, "calibmove", "Distance to move: type a length above 0"},
        {"measured not a length", {{"calibmeasured", u("1OO")}}, "calibleadcheck",
         "Distance measured: \"1OO\" is not a length in mm"},
        {"no move to measure", {{"calibmeasured", u("100")}}, "calibleadcheck",
         "No move has been made to measure: move the carriage by a known distance first"},
        {"nothing measured", {}, "calibjointcheck",
         "Enter the measured slot width, the finger width, or how much too tight or too loose"},
        {"slot not a length", {{"calibslot", u("3,2.1")}}, "calibjointcheck",
         "Slot width measured: \"3,2.1\" is not a length in mm"},
        {"tight not a number", {{"calibtight", u("a bit")}}, "calibjointcheck",
         "Too tight by: \"a bit\" is not a length in mm"},
        {"finger zero", {{"calibfinger", u("0")}}, "calibjointcheck", "A measured width must be a number above zero"},
        {"slot and finger disagree", {{"calibslot", mm(plan.slot_mm + 1)}, {"calibfinger", mm(plan.finger_mm)}},
         "calibjointcheck", "The slot says the saw cuts 1.00 mm wider than entered, the finger says 0.00 mm"},
        {"too large an error", {{"calibslot", mm(plan.slot_mm + 2)}, {"calibfinger", mm(plan.finger_mm - 2)}},
         "calibjointcheck", "The test cut says the saw cuts 5.20 mm where 3.20 mm is entered"},
        {"a fit below zero", {{"calibslot", mm(plan.slot_mm)}, {"calibtight", u("-5")}}, "calibjointcheck",
         "The test joint had a play of"},
    };
    kerf::MainWindow& w = open_settings();
    const QByteArray file = read_ini();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field is cleared and the distance reset to 100 before each case, so one case's
        // text cannot reach the next.
        for (const char* edit : {"calibmeasured", "calibslot", "calibfinger", "calibtight"}) type(edit, {});
        type("calibdistance", QStringLiteral("100"));
        for (const auto& [edit, text] : c.typed) type(edit, text);
        click(c.button);
        ASSERT_EQ(dialogs().size(), 1);
        // Only the start is compared, because the messages go on after it.
        EXPECT_TRUE(dialogs().front()->text().startsWith(QString::fromUtf8(c.message))) << dialogs().front()->text().toStdString();
        close_dialogs();
        EXPECT_FALSE(control<QPushButton>(w, "calibleadapply")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(w, "calibjointapply")->isEnabled());
        // A refused move starts nothing.
        EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    }
    // After all the cases, the settings file is unchanged byte for byte.
    EXPECT_EQ(read_ini(), file);
}

// A correction that cannot be written (another field holds no number) changes nothing.
TEST_F(CalibrationPanelTest, ApplyLosesNothingWhenTheSettingsCannotBeSaved) {
    kerf::MainWindow& w = open_settings();
    const QByteArray file = read_ini();
    type("calibslot", mm(planned().slot_mm + 0.2));
    click("calibjointcheck");
    // A field that holds no number makes saving the settings fail, and the dialog quotes the bad
    // text.
    control<TFrame1>(w, "Pin_width")->setText(QStringLiteral("wide"));
    click("calibjointapply");
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().front()->text().contains(QStringLiteral("wide"))) << dialogs().front()->text().toStdString();
    close_dialogs();
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.2"));
    EXPECT_EQ(history_rows(), 0);
    EXPECT_EQ(read_ini(), file);
    // Put right, the same correction applies.
    control<TFrame1>(w, "Pin_width")->setText(QStringLiteral("10"));
    // The checked result is still there: no new check is needed before applying.
    click("calibjointapply");
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.4"));
    EXPECT_EQ(history_rows(), 1);
}

// Undoing a correction whose setting was changed since asks first, with No as the default.
TEST_F(CalibrationPanelTest, UndoAsksWhenTheSettingChangedSince) {
    kerf::MainWindow& w = open_settings();
    type("calibslot", mm(planned().slot_mm + 0.2));
    click("calibjointcheck");
    click("calibjointapply");
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3.3"));
    // The first round answers No and changes nothing. The second answers Yes and undoes the
    // correction.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        click("calibundo");
        ASSERT_EQ(dialogs().size(), 1);
        QMessageBox* question = dialogs().front();
        EXPECT_TRUE(question->text().startsWith(QStringLiteral("Saw width changed since this correction was applied.")));
        // No is the default, so pressing Enter keeps the value changed by hand.
        EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
        press(question, answer);
        // Deletions that were put off are carried out now, so a box set to be deleted is gone
        // before the next click counts the dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.2"));
    EXPECT_EQ(history_rows(), 0);
}

// A damaged history is said, kept as it is, and not undone from.
TEST_F(CalibrationPanelTest, ADamagedHistoryIsKept) {
    // Entry 1 is readable and entry 2 is not.
    kerf::MainWindow& w = open_settings("calibration/count=2\ncalibration/1=saw_width:3:3.2\ncalibration/2=junk\n");
    // With a damaged entry in the history, nothing can be undone.
    EXPECT_FALSE(control<QPushButton>(w, "calibundo")->isEnabled());
    EXPECT_TRUE(control<QLabel>(w, "calibhistorynote")->text().contains(QStringLiteral("calibration/2")));
    type("calibslot", mm(planned().slot_mm + 0.2));
    click("calibjointcheck");
    click("calibjointapply");
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("3.4"));
    // A new correction still applies, and the damaged entry is kept exactly as it was written.
    EXPECT_EQ(ini_value(QStringLiteral("calibration/2")), QStringLiteral("junk"));
}

}  // namespace
