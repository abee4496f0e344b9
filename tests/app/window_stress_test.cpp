// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Seeded random walks through the window, as an operator uses it: Start and Continue, Stop
// answered Yes or No, manual moves, changing tabs, a setting changed and saved, a field
// typed wrong, time passing; the real worker and player on a sound server of the test's
// own. After every step the window must show what the model of the run expects: the run
// buttons, Stop buttons, enabled tabs, locked fields and the banner; a file plays only for
// the move it was built for, and a move is reported as arrived only after all of it played.
// The many walks of the job engine alone are in tests/job/job_stress_test.cpp; this is the
// smaller share through the window. KERF_STRESS_SEED / _WALKS / _STEPS as there.

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <cmath>

#include "image_button.h"
#include "moves_fixture.h"
#include "own_sound_server.h"
#include "push_button.h"
#include "stress_support.h"
#include "tab_control.h"

namespace {

using kerf::RunKind;
using kerf::RunState;
using kerf::test::Dice;
using kerf::test::OwnSoundServer;
using Clock = std::chrono::steady_clock;

// Defaults handed to stress_seeds and stress_steps.
constexpr int kWalks = 100;
constexpr int kSteps = 50;

// SetUp does not call WindowTest::SetUp and TearDown is empty; each walk makes and tears down its
// own home and window, while the sound server lasts for the whole test.
class WindowStress : public MovesTest {
  protected:
    // Without pulseaudio the test is skipped. Otherwise a server is started and given up to 10 s
    // to answer; PULSE_SERVER then points the program's sound at it.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000));
        qputenv("PULSE_SERVER", server_->server().toUtf8());
    }
    void TearDown() override {}

    // One walk in a fresh home; the first broken expectation, or empty.
    QString walk(std::uint64_t seed, int steps);

    // Shared by every walk of the test.
    std::unique_ptr<OwnSoundServer> server_;
};

// The walk's model and its checks.
class WindowWalk {
  public:
    // The window is the context of both connections, so they go with it. The window is destroyed
    // in WindowTest::TearDown before this walk object is, so no signal reaches a destroyed walk.
    WindowWalk(kerf::MainWindow& w, std::uint64_t seed) : w_(w), dice_(seed) {
        QObject::connect(&w.job().player(), &kerf::MediaPlayer::stateChanged, &w,
                         [this](kerf::MediaPlayer::State s) {
                             if (s == kerf::MediaPlayer::State::Playing) on_playing();
                         });
        QObject::connect(&w.job(), &kerf::JobController::stateChanged, &w,
                         [this](RunState s) { on_state(s); });
    }

    QString run(int steps);
    QString trace() const { return trace_.join(QStringLiteral("\n  ")); }

  private:
    // Only the first violation is kept. The step loop in run stops before the next step.
    void violation(const QString& what) {
        if (failure_.isEmpty()) failure_ = what;
    }
    void note(const QString& what) { trace_ << what; }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    bool on_tab(QWidget* tab) const { return control<kerf::TabControl>(w_, "TabControl1")->currentWidget() == tab; }
    // Answers the newest dialog, when one is open; its text, or empty.
    QString answer(QMessageBox::StandardButton button);

    void change_tab();
    void press_run();
    void press_stop(bool yes);
    void manual_move();
    void change_settings();
    void type_wrong();
    void pass_time();
    void settle();

    void expect_move(double distance);
    void on_playing();
    void on_state(RunState s);
    void check_window();

    kerf::MainWindow& w_;
    Dice dice_;
    double steps_per_mm_ = 40;
    // The model: the run's kind, the stage's distance, the job's plan.
    RunKind kind_ = RunKind::None;
    std::optional<kerf::JobPlan> plan_;
    std::int64_t stage_ = 0;
    std::optional<double> move_;  // distance of the move under way
    bool played_ = false;
    bool stopping_ = false;
    QStringList trace_;
    QString failure_;
};

// The last visible message box among the top-level widgets is answered. When it lacks the wanted
// button, Ok is pressed; when it has neither, nothing is clicked. qWait(0) lets the events queued
// by the click run. The returned text is empty exactly when no box was open.
QString WindowWalk::answer(QMessageBox::StandardButton button) {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(widget); b && b->isVisible()) box = b;
    if (!box) return {};
    const QString text = box->text();
    if (QAbstractButton* b = box->button(button)) b->click();
    else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    QTest::qWait(0);
    return text;
}

// played_ is cleared so that only a file played for this move counts as its playing.
void WindowWalk::expect_move(double distance) {
    move_ = distance;
    played_ = false;
}

// Only tabs that are enabled and visible are candidates. The click lands on the centre of the
// tab's rectangle in the bar, as a mouse would, rather than setting the current tab directly.
void WindowWalk::change_tab() {
    QList<QWidget*> tabs;
    for (QWidget* tab : {control<QWidget>(w_, "TabItem1"), control<QWidget>(w_, "TabItem3"), control<QWidget>(w_, "TabItem2"), control<QWidget>(w_, "TabItem4")})
        if (control<kerf::TabControl>(w_, "TabControl1")->isTabEnabled(tab) && control<kerf::TabControl>(w_, "TabControl1")->isTabVisible(tab)) tabs << tab;
    QWidget* tab = tabs[dice_.below(int(tabs.size()))];
    note(QStringLiteral("tab %1").arg(control<kerf::TabControl>(w_, "TabControl1")->tabText(tab)));
    QTest::mouseClick(control<kerf::TabControl>(w_, "TabControl1")->bar(), Qt::LeftButton, {},
                      control<kerf::TabControl>(w_, "TabControl1")->bar()->tabRect(control<kerf::TabControl>(w_, "TabControl1")->indexOf(tab)).center());
    if (control<kerf::TabControl>(w_, "TabControl1")->currentWidget() != tab) violation(QStringLiteral("an enabled tab could not be chosen"));
}

// The model is updated before the click, so the state and player handlers already find the
// expected distance when the click's signals arrive.
void WindowWalk::press_run() {
    if (!on_tab(control<QWidget>(w_, "TabItem1"))) return;
    const bool enabled = control<kerf::ImageButton>(w_, "startstopbutton")->isEnabled();
    note(QStringLiteral("press %1%2").arg(control<kerf::ImageButton>(w_, "startstopbutton")->text(), enabled ? QString() : QStringLiteral(" (disabled)")));
    const RunState s = w_.job().state();
    // A job kept from before (stopped) is given up only on Yes to the question Start asks.
    // (The question comes once the new job's fields are found good.)
    bool kept = enabled && s == RunState::Idle && w_.job().resume_offer().has_value();
    const bool give_up = kept && dice_.below(2) == 0;
    // Continue while the job waits for a cut moves the model to the next stage. Reaching the end
    // stage clears the whole model; otherwise the next stage's distance is expected.
    if (enabled && s == RunState::AwaitingCut) {
        ++stage_;
        const kerf::PlannedStage stage = plan_->stage(stage_);
        if (stage.kind == kerf::PlannedStage::Kind::end) {
            kind_ = RunKind::None;
            plan_.reset();
            stage_ = 0;
            move_.reset();
        } else {
            expect_move(stage.distance_mm);
        }
    } else if (enabled && s == RunState::Idle) {
        // The walk types only numbers into the job's fields (a wrong one is put right).
        const auto number = [](TFrame1* f) { return *f->float_value(); };
        kerf::JobInputs in{number(control<TFrame1>(w_, "saw_width")), number(control<TFrame1>(w_, "start_x")),
                           std::int32_t(*control<TFrame1>(w_, "no_cuts")->integer_value()), number(control<TFrame1>(w_, "Pin_width")),
                           number(control<TFrame1>(w_, "cut_width"))};
        // The plan is built from the same inputs and the model's steps per mm. If it is refused,
        // Start asks nothing about a kept job, so kept becomes false. A plan made with no kept
        // job, or with the kept job given up, starts the model at stage 1.
        auto made = kerf::JobPlan::make(in, steps_per_mm_);
        if (!std::holds_alternative<kerf::JobPlan>(made)) kept = false;
        if (auto* plan = std::get_if<kerf::JobPlan>(&made); plan && (!kept || give_up)) {
            kind_ = RunKind::Job;
            plan_ = std::move(*plan);
            stage_ = 1;
            expect_move(plan_->stage(1).distance_mm);
        }
    }
    click(control<kerf::ImageButton>(w_, "startstopbutton"));
    // On No the kept job must still be on offer, and the press ends there with the model left as
    // it was.
    if (kept) {
        note(give_up ? QStringLiteral("give the kept job up: Yes") : QStringLiteral("give the kept job up: No"));
        if (answer(give_up ? QMessageBox::Yes : QMessageBox::No).isEmpty())
            violation(QStringLiteral("Start with a kept job asked nothing"));
        if (!give_up) {
            if (!w_.job().resume_offer()) violation(QStringLiteral("No gave the kept job up"));
            return;
        }
    }
    // The model stayed empty, so either the plan was refused or Start was disabled; any dialog is
    // closed with Ok. Silence counts as a fault only when Start was enabled and nothing started.
    if (kind_ == RunKind::None && s == RunState::Idle) {
        // A rejection or a field's fault: one dialog, nothing runs.
        const QString said = answer(QMessageBox::Ok);
        if (said.isEmpty() && w_.job().state() == RunState::Idle && enabled)
            violation(QStringLiteral("a rejected Start said nothing"));
    }
}

// The job's Stop is preferred when both are visible; with neither shown nothing happens. Whether
// Stop asks is read before the click, since the click changes the state.
void WindowWalk::press_stop(bool yes) {
    kerf::ImageButton* stop = control<kerf::ImageButton>(w_, "jobquit")->isVisible() ? control<kerf::ImageButton>(w_, "jobquit") : control<kerf::ImageButton>(w_, "Homequit")->isVisible() ? control<kerf::ImageButton>(w_, "Homequit") : nullptr;
    if (!stop) return;
    const bool asks = w_.job().stop_needs_confirmation();
    note(QStringLiteral("stop%1").arg(asks ? (yes ? QStringLiteral(", Yes") : QStringLiteral(", No")) : QString()));
    // on_state reads stopping_ while the click's signals are delivered, and then skips its arrival
    // check.
    stopping_ = true;  // the run's end that follows is no arrival
    click(stop);
    if (asks) {
        const QString said = answer(yes ? QMessageBox::Yes : QMessageBox::No);
        if (said.isEmpty()) violation(QStringLiteral("Stop of a job waiting for a cut did not ask"));
    }
    stopping_ = false;
    // An answered No leaves the run and the model as they were; any other stop clears the model
    // and must leave the player stopped.
    if (asks && !yes) return;
    kind_ = RunKind::None;
    plan_.reset();
    stage_ = 0;
    move_.reset();
    if (w_.job().player().state() != kerf::MediaPlayer::State::Stopped)
        violation(QStringLiteral("Stop did not silence the player"));
}

// Only on the Move tab. With the button disabled the text is left alone and the model untouched,
// but the click still goes, to show it does nothing. "0" gives a move of zero pulses.
void WindowWalk::manual_move() {
    if (!on_tab(control<QWidget>(w_, "TabItem3"))) return;
    static const char* const kDistances[] = {"0.3", "1", "0.0125", "0.0375", "0", "2.5", "0.05"};
    const QString text = QString::fromLatin1(kDistances[dice_.below(7)]);
    if (control<kerf::ImageButton>(w_, "homebutton")->isEnabled()) control<TFrame1>(w_, "distance")->setText(text);
    note(QStringLiteral("move by %1").arg(control<TFrame1>(w_, "distance")->text()));
    if (control<kerf::ImageButton>(w_, "homebutton")->isEnabled() && w_.job().state() == RunState::Idle) {
        kind_ = RunKind::Manual;
        expect_move(text.toDouble());
    }
    click(control<kerf::ImageButton>(w_, "homebutton"));
}

// The model's steps per mm switch between 40 and 80, and five times that is written as steps per
// revolution: 40 gives 200, 80 gives 400.
void WindowWalk::change_settings() {
    if (!on_tab(control<QWidget>(w_, "TabItem2"))) return;
    steps_per_mm_ = steps_per_mm_ == 40 ? 80 : 40;
    note(QStringLiteral("save settings: %1 steps/mm").arg(steps_per_mm_));
    control<TFrame1>(w_, "steps_rev")->setText(QString::number(steps_per_mm_ * 5));
    click(control<kerf::PushButton>(w_, "Saveset"));
    if (const QString said = answer(QMessageBox::Ok); said != QStringLiteral("Settings saved"))
        violation(QStringLiteral("saving the settings did not say so, but \"%1\"").arg(said));
}

// Only on the Job or Move tab, with the field enabled and nothing running. The earlier text is put
// back even after a violation, so the job's fields stay numeric for press_run.
void WindowWalk::type_wrong() {
    // A field of the current tab gets text that is no number; the run button says so and
    // nothing starts; the field is put right again.
    TFrame1* field = on_tab(control<QWidget>(w_, "TabItem1")) ? control<TFrame1>(w_, "cut_width") : on_tab(control<QWidget>(w_, "TabItem3")) ? control<TFrame1>(w_, "distance") : nullptr;
    if (!field || !field->isEnabled() || w_.job().state() != RunState::Idle) return;
    note(QStringLiteral("type 12,5x into %1").arg(field->objectName()));
    const QString before = field->text();
    field->setText(QStringLiteral("12,5x"));
    click(on_tab(control<QWidget>(w_, "TabItem1")) ? control<kerf::ImageButton>(w_, "startstopbutton") : control<kerf::ImageButton>(w_, "homebutton"));
    if (answer(QMessageBox::Ok).isEmpty()) violation(QStringLiteral("a field typed wrong was not reported"));
    if (w_.job().state() != RunState::Idle) violation(QStringLiteral("a run started with a field typed wrong"));
    field->setText(before);
}

// Between 0 and 39 ms.
void WindowWalk::pass_time() {
    const int ms = dice_.below(40);
    note(QStringLiteral("wait %1 ms").arg(ms));
    QTest::qWait(ms);
}

// Up to 20 s for the run to leave Preparing and Playing; a stop or arrival counts as settled.
void WindowWalk::settle() {
    note(QStringLiteral("wait until settled"));
    if (!QTest::qWaitFor(
            [&] {
                const RunState s = w_.job().state();
                return s != RunState::Preparing && s != RunState::Playing;
            },
            20000))
        violation(QStringLiteral("a move did not end"));
}

// The wanted pulse count is the distance times steps per mm, rounded half up. At 40 steps/mm
// 0.0125 mm gives floor(1.0) = 1 and 0.0375 mm gives floor(2.0) = 2; at 80 steps/mm 0.0125 mm
// gives floor(1.5) = 1. An unreadable file is reported with -1 pulses.
void WindowWalk::on_playing() {
    if (!move_) {
        violation(QStringLiteral("a file plays that no move of the model wants"));
        return;
    }
    const kerf::FileCheck check = kerf::inspect_file(w_.job().play_file().toStdString());
    const auto wanted = std::int64_t(std::floor(*move_ * steps_per_mm_ + 0.5));
    if (!check.facts || check.facts->pulses != wanted)
        violation(QStringLiteral("%1 plays %2 pulses for a move of %3")
                      .arg(w_.job().play_file())
                      .arg(check.facts ? check.facts->pulses : -1)
                      .arg(wanted));
    played_ = true;
}

// A failure is always a violation, even during a stop. An arrival is a job waiting for a cut, or a
// manual move returning to Idle.
void WindowWalk::on_state(RunState s) {
    if (s == RunState::Failed) violation(QStringLiteral("a move failed: ") + control<QLabel>(w_, "cutlabel")->text());
    if (stopping_) return;
    const bool arrival = s == RunState::AwaitingCut || (s == RunState::Idle && kind_ == RunKind::Manual && move_);
    if (!arrival) return;
    const double wanted = move_ ? *move_ * steps_per_mm_ : 0;
    // Below 0.5 the rounding in on_playing gives zero pulses and no file need play. For example, a
    // distance of 0 is exempt, while 0.0125 mm at 40 steps/mm (0.5) must have played to its end.
    if (wanted >= 0.5) {
        const kerf::MediaPlayer& p = w_.job().player();
        if (!played_ || p.failed() || p.currentTime() != p.duration())
            violation(QStringLiteral("a move was reported done before all of it played"));
    }
    // A finished manual move empties the model; a job waiting for a cut keeps its plan and stage.
    if (s == RunState::Idle) {
        kind_ = RunKind::None;
        move_.reset();
    }
}

// isEnabledTo is asked relative to each control's own tab, so a tab disabled as a whole does not
// hide whether the button itself is enabled.
void WindowWalk::check_window() {
    const RunState s = w_.job().state();
    const RunKind kind = w_.job().kind();
    if (kind != kind_) violation(QStringLiteral("the run is of kind %1, the model's %2").arg(int(kind)).arg(int(kind_)));
    const bool job = kind == RunKind::Job, manual = kind == RunKind::Manual;
    const bool cut = job && s == RunState::AwaitingCut;
    // The run buttons (as their own tab has them: a disabled tab disables what it holds).
    const QString run_text = cut ? QStringLiteral("Continue") : QStringLiteral("Start");
    // The run button is open outside a job, and inside one only while it waits for a cut, when it
    // reads Continue instead of Start.
    if (control<kerf::ImageButton>(w_, "startstopbutton")->isEnabledTo(control<QWidget>(w_, "TabItem1")) != (!job || cut) ||
        ((!job || cut) && control<kerf::ImageButton>(w_, "startstopbutton")->text() != run_text))
        violation(QStringLiteral("the run button shows %1 (%2)")
                      .arg(control<kerf::ImageButton>(w_, "startstopbutton")->text())
                      .arg(control<kerf::ImageButton>(w_, "startstopbutton")->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    // The Move button is enabled exactly when no manual move runs.
    if (control<kerf::ImageButton>(w_, "homebutton")->isEnabledTo(control<QWidget>(w_, "TabItem3")) == manual) violation(QStringLiteral("the Move tab's button is wrong"));
    // Stop buttons, tabs and fields.
    if (control<kerf::ImageButton>(w_, "jobquit")->isHidden() == job || control<kerf::ImageButton>(w_, "Homequit")->isHidden() == manual)
        violation(QStringLiteral("a Stop button is shown or hidden wrongly"));
    // The Job tab is closed during a manual move, the Move tab during a job, and the settings tab
    // whenever anything runs.
    if (control<kerf::TabControl>(w_, "TabControl1")->isTabEnabled(control<QWidget>(w_, "TabItem1")) != !manual ||
        control<kerf::TabControl>(w_, "TabControl1")->isTabEnabled(control<QWidget>(w_, "TabItem3")) != !job ||
        control<kerf::TabControl>(w_, "TabControl1")->isTabEnabled(control<QWidget>(w_, "TabItem2")) != (kind == RunKind::None))
        violation(QStringLiteral("the tabs enabled do not fit the run"));
    // The job's fields are locked exactly while a job is under way.
    for (TFrame1* field : {control<TFrame1>(w_, "saw_width"), control<TFrame1>(w_, "cut_width"), control<TFrame1>(w_, "Pin_width"), control<TFrame1>(w_, "no_cuts"), control<TFrame1>(w_, "start_x")})
        if (field->isEnabledTo(control<QWidget>(w_, "TabItem1")) == job) violation(QStringLiteral("the job's fields are open in a job, or locked outside"));
    // The banner.
    const QColor colour = w_.banner_colour();
    if (cut && (control<QLabel>(w_, "cutlabel")->text() != QStringLiteral("Make the cut now") ||
                colour != QColor::fromRgba(kerf::kBannerCut)))
        violation(QStringLiteral("the banner says %1 while the job waits for a cut").arg(control<QLabel>(w_, "cutlabel")->text()));
    if ((s == RunState::Preparing || s == RunState::Playing) && colour != QColor::fromRgba(kerf::kBannerMoving))
        violation(QStringLiteral("the banner is not red while the carriage moves"));
    if (s == RunState::Idle && colour == QColor::fromRgba(kerf::kBannerCut))
        violation(QStringLiteral("the banner says cut while nothing runs"));
    if (w_.job().player().state() == kerf::MediaPlayer::State::Playing && s != RunState::Playing)
        violation(QStringLiteral("the player plays outside a move"));
}

// The weights add up to 56, so pressing Start or Continue takes 14 of 56, a quarter of the steps.
// The closing settle and check run only when no step has failed.
QString WindowWalk::run(int steps) {
    const std::vector<int> weights{10, 14, 5, 2, 8, 3, 2, 8, 4};
    for (int i = 0; i < steps && failure_.isEmpty(); ++i) {
        switch (dice_.pick(weights)) {
            case 0: change_tab(); break;
            case 1: press_run(); break;
            case 2: press_stop(true); break;
            case 3: press_stop(false); break;
            case 4: manual_move(); break;
            case 5: change_settings(); break;
            case 6: type_wrong(); break;
            case 7: pass_time(); break;
            case 8: settle(); break;
        }
        check_window();
    }
    if (failure_.isEmpty()) {
        settle();
        check_window();
    }
    // Closing: the sound ends at once, the worker is joined.
    note(QStringLiteral("close"));
    const auto started = Clock::now();
    // With a job open the close asks first: the operator answers Yes.
    const bool job_open = w_.job().kind() == kerf::RunKind::Job;
    // Without a job, close() must return true at once. With one it must return false and leave a
    // question, which is then answered Yes.
    if (w_.close() == job_open) violation(QStringLiteral("the close asked wrongly"));
    if (job_open && answer(QMessageBox::Yes).isEmpty()) violation(QStringLiteral("closing a job asked nothing"));
    // The 5 s include answering the question.
    if (Clock::now() - started > std::chrono::seconds(5)) violation(QStringLiteral("closing took more than 5 s"));
    if (w_.job().player().state() != kerf::MediaPlayer::State::Stopped)
        violation(QStringLiteral("the sound went on after closing"));
    if (!w_.job().worker_idle()) violation(QStringLiteral("the worker was not joined"));
    return failure_;
}

// Every walk gets a new home with its own settings written before the window opens. A failure
// carries the walk's steps for replay, and dialogs are closed before the window is torn down.
QString WindowStress::walk(std::uint64_t seed, int steps) {
    WindowTest::SetUp();
    write_settings("start_x=1.5\nsaw_width=1.5\ncut_width=4\npin_width=1.5\nno_cuts=2\ndistance=1\n");
    kerf::MainWindow& w = open();
    WindowWalk walk(w, seed);
    QString failure = walk.run(steps);
    if (!failure.isEmpty()) failure += QStringLiteral("\n  steps:\n  ") + walk.trace();
    close_dialogs();
    WindowTest::TearDown();
    return failure;
}

// The test stops after three failing walks. The time for all walks is printed either way.
TEST_F(WindowStress, SeededWalksShowWhatTheModelExpects) {
    const std::vector<std::uint64_t> seeds = kerf::test::stress_seeds(kWalks);
    const int steps = kerf::test::stress_steps(kSteps);
    const auto started = Clock::now();
    int failed = 0;
    for (const std::uint64_t seed : seeds) {
        const QString failure = walk(seed, steps);
        if (!failure.isEmpty()) {
            ADD_FAILURE() << "KERF_STRESS_SEED=" << seed << ": " << failure.toStdString();
            if (++failed >= 3) break;
        }
    }
    std::printf("%zu window walks of %d steps in %.1f s\n", seeds.size(), steps,
                std::chrono::duration<double>(Clock::now() - started).count());
}

}  // namespace
