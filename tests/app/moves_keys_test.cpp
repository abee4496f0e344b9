// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A job at the saw from the keyboard or a foot switch: one key per pass, the run button
// holding the focus after every move, Escape asking to stop with No as the answer a key
// gives.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "image_button.h"
#include "moves_fixture.h"
#include "run_keys.h"
#include "tab_control.h"

namespace {

// Three cuts of one saw width each: the move to the start, two pin moves, the end.
const QByteArray kThreeCuts = "saw_width=3.2\ncut_width=3.2\npin_width=5\nno_cuts=3\nstart_x=4\n";

struct KeyCase {
    const char* name;
    Qt::Key key;
    bool from_field;  // the key leaves a field first (Space would type into it)
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class OneKeyPerPass : public MovesTest, public testing::WithParamInterface<KeyCase> {
  protected:
    // Presses the key on whatever has the focus, as a keyboard does.
    static void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
};

TEST_P(OneKeyPerPass, AWholeJob) {
    const KeyCase& c = GetParam();
    kerf::MainWindow& w = open_moves(kThreeCuts);
    ASSERT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(),
              control<QWidget>(w, "TabItem1"));
    if (c.from_field) {
        control<TFrame1>(w, "saw_width")->Ed->setFocus(Qt::MouseFocusReason);
        press(c.key);  // the first press: from the field to the run button
        EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());
        EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    } else {
        control<kerf::ImageButton>(w, "startstopbutton")->setFocus(Qt::MouseFocusReason);
    }
    // Four presses: the start, two pin moves, the end of the job.
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE("press " + std::to_string(stage));
        press(c.key);
        if (stage == 4) break;
        ASSERT_TRUE(wait_for_cut()) << control<QLabel>(w, "cutlabel")->text().toStdString();
        EXPECT_EQ(w.job().stage_number(), stage);
        EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus())
            << "the run button holds the focus";
        EXPECT_TRUE(dialogs().isEmpty());
    }
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    EXPECT_TRUE(
        control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Job finished: ")));
    EXPECT_TRUE(dialogs().isEmpty()) << "no key press reached Stop";
    // Where the carriage went, step for step: the start, then two pins of pin plus saw.
    EXPECT_EQ(w.job().carriage_steps(), steps_for(4) + 2 * steps_for(8.2));
}

INSTANTIATE_TEST_SUITE_P(Keys, OneKeyPerPass,
                         testing::Values(KeyCase{"Enter", Qt::Key_Return, true},
                                         KeyCase{"Space", Qt::Key_Space, false},
                                         KeyCase{"PageDown", Qt::Key_PageDown, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run key within the settle time after the carriage arrived does nothing and says so;
// the key must be released and pressed again. Times in ms after the banner turned green.
struct Press {
    int at_ms;
    enum What { press, release, repeat } what = press;
};
struct SettleCase {
    const char* name;
    std::vector<Press> presses;
    bool next_pass;  // the last press performed the next pass
    int refusals;    // presses the status line said came too soon
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class SettleTime : public MovesTest, public testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTime, OfARunKey) {
    const SettleCase& c = GetParam();
    kerf::MainWindow& w = open_moves(kThreeCuts);
    auto* keys = control<kerf::RunKeys>(w, "runkeys");
    keys->set_settle_time(std::chrono::milliseconds(500));
    const auto start = kerf::RunKeySettle::Clock::now();
    auto now = start;
    keys->set_clock([&] { return now; });
    auto* run = control<kerf::ImageButton>(w, "startstopbutton");
    click(run);
    ASSERT_TRUE(wait_for_cut());
    ASSERT_EQ(w.job().stage_number(), 1);
    auto* note = control<QLabel>(w, "runkeynote");
    EXPECT_FALSE(note->isVisibleTo(&w));

    for (const Press& p : c.presses) {
        now = start + std::chrono::milliseconds(p.at_ms);
        if (p.what == Press::release) {
            QTest::keyRelease(run, Qt::Key_Return);
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                          p.what == Press::repeat);
            QApplication::sendEvent(run, &key);
        }
    }
    EXPECT_EQ(w.job().state() != kerf::RunState::AwaitingCut || w.job().stage_number() != 1,
              c.next_pass);
    EXPECT_EQ(note->isVisibleTo(&w), c.refusals > 0 && !c.next_pass);
    if (c.refusals > 0) {
        const QString said = QStringLiteral(
            "The key came less than 0.5 s after the carriage arrived and did nothing: make the "
            "cut, release the key, and press it again for the next move.");
        EXPECT_EQ(log_with(said).size(), c.refusals);
        if (!c.next_pass) {
            EXPECT_EQ(note->text(), said);
        }
    }
    if (c.next_pass) {
        ASSERT_TRUE(wait_for_cut());
        EXPECT_EQ(w.job().stage_number(), 2);
        EXPECT_FALSE(note->isVisibleTo(&w)) << "the note goes with the pass it was about";
    }
    EXPECT_TRUE(dialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SettleTime,
    testing::Values(
        SettleCase{"AtOnce", {{0}}, false, 1},
        SettleCase{"JustBeforeTheSettleTime", {{499}}, false, 1},
        SettleCase{"AtTheSettleTime", {{500}}, true, 0}, SettleCase{"Later", {{3000}}, true, 0},
        // The double tap of the issue: the second press 0.35 s after the first.
        SettleCase{"RefusedThenStillHeld", {{120}, {900}}, false, 1},
        SettleCase{
            "RefusedThenReleasedAndPressedAgain", {{120}, {200, Press::release}, {900}}, true, 1},
        SettleCase{"PressedAgainTooSoon", {{120}, {200, Press::release}, {300}}, false, 2},
        SettleCase{
            "AutoRepeatOfTheStartingPress", {{50, Press::repeat}, {900, Press::repeat}}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovesTest, KeysWhileTheCutIsDue) {
    kerf::MainWindow& w = open_moves(kThreeCuts);
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    EXPECT_FALSE(control<kerf::ImageButton>(w, "jobquit")->focusPolicy() & Qt::TabFocus)
        << "Stop never takes the focus";

    // From anywhere in the window: the focus on the tab bar.
    control<kerf::TabControl>(w, "TabControl1")->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<kerf::TabControl>(w, "TabControl1")->tabBar(), Qt::Key_PageDown);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(w.job().stage_number(), 2);

    // A key held down is one press: its repeats perform nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(control<kerf::ImageButton>(w, "startstopbutton"), &repeat);
    EXPECT_EQ(w.job().state(), kerf::RunState::AwaitingCut);
    EXPECT_EQ(w.job().stage_number(), 2);

    // Escape asks; Enter answers No, its default; so does Escape.
    for (Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Escape);
        ASSERT_EQ(dialogs().size(), 1);
        QMessageBox* question = dialogs().front();
        EXPECT_EQ(question->text(),
                  QStringLiteral("This will pause the current job: it is kept, and the Program tab offers to go on with it or give it up. Pause the job?"));
        EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
        QTest::keyClick(question, answer);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialogs().isEmpty());
        EXPECT_EQ(w.job().state(), kerf::RunState::AwaitingCut) << "no key alone cancels a job";
        EXPECT_EQ(w.job().stage_number(), 2);
    }
    // While the question is open, the keys of the job do nothing.
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Escape);
    ASSERT_EQ(dialogs().size(), 1);
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_PageDown);
    EXPECT_EQ(w.job().stage_number(), 2);
    WindowTest::press(dialogs().front(), QMessageBox::Yes);
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")
                    ->text()
                    .startsWith(QStringLiteral("Job paused by user. The carriage stands ")));
}

// A run key while the carriage moves (a foot switch pressed early) does nothing: it
// performs no stage and reaches none of the window's controls, whichever has the focus.
TEST_F(MovesTest, RunKeysDuringAMoveReachNoControl) {
    // A start move of 2.5 s.
    kerf::MainWindow& w = open_moves(
        "saw_width=3.2\ncut_width=3.2\npin_width=5\nno_cuts=3\nstart_x=100\nmaxfreq=2000\n");
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_playing());
    auto* save_cut_list = control<QPushButton>(w, "save_cut_list");
    auto* field = control<TFrame1>(w, "saw_width")->Ed;
    const QString field_text = field->text();
    for (QWidget* focus : {static_cast<QWidget*>(save_cut_list), static_cast<QWidget*>(field)}) {
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_PageDown}) {
            SCOPED_TRACE(focus->objectName().toStdString() + " key " + std::to_string(key));
            focus->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(focus, key);
            EXPECT_TRUE(dialogs().isEmpty());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog opened";
            EXPECT_EQ(field->text(), field_text);
            EXPECT_EQ(w.job().player().state(), kerf::MediaPlayer::State::Playing);
        }
    }
    // The early presses are not the next pass either: the job waits for a press of its own.
    ASSERT_TRUE(wait_for_cut());
    EXPECT_EQ(w.job().stage_number(), 1);
    EXPECT_EQ(w.job().carriage_steps(), steps_for(100));
}

TEST_F(MovesTest, EscapeStopsAMoveAtOnce) {
    kerf::MainWindow& w = open_moves("distance=100\nmaxfreq=2000\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    control<kerf::ImageButton>(w, "homebutton")->setFocus();
    QTest::keyClick(control<kerf::ImageButton>(w, "homebutton"), Qt::Key_Return);
    ASSERT_TRUE(wait_for_playing());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    EXPECT_TRUE(dialogs().isEmpty()) << "a moving carriage is stopped without a question";
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")
                    ->text()
                    .startsWith(QStringLiteral("Movement stopped by user. Stopped after ")));
    EXPECT_TRUE(control<kerf::ImageButton>(w, "homebutton")->hasFocus());
}

// A window closed during a move: how far it came is kept and said at the next start.
TEST_F(MovesTest, ClosingDuringAMoveIsReportedAtTheNextStart) {
    kerf::MainWindow& w = open_moves("distance=100\nmaxfreq=2000\n");
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.job().player().currentTime() > 4410; }, 30000));
    w.close();
    const QString kept = ini_value(QStringLiteral("interrupted_move"));
    EXPECT_TRUE(says_stopped_after(kept, w.job().carriage_steps(), 4000)) << kept.toStdString();
    EXPECT_GT(w.job().carriage_steps(), 0);
    close_window();

    kerf::MainWindow& again = open();
    EXPECT_EQ(control<QLabel>(again, "cutlabel")->text(),
              QStringLiteral("Kerfplanner was closed during a move: ") + kept);
    EXPECT_EQ(log_lines().size(), 1);
    EXPECT_EQ(ini_value(QStringLiteral("interrupted_move")), QString());  // said once
    EXPECT_TRUE(control<QCheckBox>(again, "Safety_check")->isChecked());
}

}  // namespace
