// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Whole jobs and manual moves through the controller alone, without a window: the real
// planner, writer and player, into the test sound server. What the window would show is
// recorded from the controller's signals.

#include "job_controller.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "sound_server.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

using test::CardRecorder;
using State = RunState;

constexpr int kMoveTimeoutMs = 30000;
constexpr std::int64_t kGapFrames = 4410;

// 40 steps per mm and short ramps keep the moves short.
MotionSettings fast() {
    MotionSettings s;
    s.f_min = 1000;
    s.f_max = 19000;
    s.t_ramp = 0.01;
    s.steps_rev = 200;
    s.mm_rev = 5;
    return s;
}

std::int64_t steps_for(double mm) { return std::llrint(mm * 40); }

class JobControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        KERF_NEED_SOUND_SERVER();
        const auto path = [&](const char* name) { return dir_.filePath(QLatin1String(name)).toStdString(); };
        controller_ = std::make_unique<JobController>(MoveCache(
            dir_.path().toStdString(),
            {path("Start.wav"), path("Fillcut.wav"), path("Pin.wav"), path("Home.wav")}));
        QObject::connect(controller_.get(), &JobController::stateChanged, controller_.get(),
                         [this](RunState s) { states_.push_back(s); });
        QObject::connect(controller_.get(), &JobController::bannerChanged, controller_.get(),
                         [this](const QString& text, BannerTone) { banners_ << text; });
        QObject::connect(controller_.get(), &JobController::logLine, controller_.get(),
                         [this](const QString& text, bool) { log_ << text; });
        QObject::connect(controller_.get(), &JobController::chartTitleChanged, controller_.get(),
                         [this](const QString& title) { titles_ << title; });
        QObject::connect(controller_.get(), &JobController::jobKept, controller_.get(),
                         [this](const JobProgress& p) { kept_.push_back(p); });
        QObject::connect(controller_.get(), &JobController::jobForgotten, controller_.get(),
                         [this] { ++forgotten_; });
    }

    // The controller goes first: closing keeps an open job once more, and the recorders of
    // its signals below must still exist to hear it.
    void TearDown() override { controller_.reset(); }

    JobController& c() { return *controller_; }
    std::string file(const char* name) const { return dir_.filePath(QLatin1String(name)).toStdString(); }

    bool wait_for(RunState state) {
        return QTest::qWaitFor([&] { return c().state() == state; }, kMoveTimeoutMs);
    }
    QStringList planner_banners() const { return banners_.filter(QStringLiteral("Calculating")); }

    QTemporaryDir dir_;
    MotionSettings motion_ = fast();
    std::unique_ptr<JobController> controller_;
    std::vector<RunState> states_;
    QStringList banners_, log_, titles_;
    std::vector<JobProgress> kept_;
    int forgotten_ = 0;
};

TEST_F(JobControllerTest, AWholeJobRunsStageByStageAndSendsEveryPulse) {
    CardRecorder recorder(dir_.filePath(QStringLiteral("card.wav")));
    ASSERT_TRUE(recorder.started()) << recorder.why().toStdString();
    const JobInputs job{3.2, 5, 2, 10, 10};  // 3 fill moves per cut
    ASSERT_FALSE(c().start_job(job, motion_).has_value());
    EXPECT_TRUE(c().job_fields_locked());

    // At 40 steps per mm the kerfs of a slot stand at 200, 291, 381 and 472 steps: fill
    // moves of 91, 90 and 91 steps, the 90 in a file of its own.
    const char* const order[] = {"Start.wav", "Fillcut.wav", "Fillcut-2.wav", "Fillcut.wav",
                                 "Pin.wav",   "Fillcut.wav", "Fillcut-2.wav", "Fillcut.wav"};
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            QTest::qWait(200);  // the operator cuts: silence between the moves
            c().continue_job();
        }
        ASSERT_TRUE(wait_for(State::AwaitingCut)) << "stage " << i + 1 << ": "
                                                  << banners_.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c().stage_number(), i + 1);
        EXPECT_EQ(c().play_file(), QString::fromStdString(file(order[i])));
        EXPECT_EQ(banners_.back(), QStringLiteral("Make the cut now"));
    }
    EXPECT_NEAR(c().position(), 5 + 6.8 + 13.2 + 6.8, 1e-9);
    c().continue_job();  // the end of the job
    EXPECT_EQ(c().state(), State::Idle);
    EXPECT_EQ(c().kind(), RunKind::None);
    // The end said plainly: where the carriage stands, from the steps that played.
    EXPECT_EQ(banners_.back(), QStringLiteral("Job finished: the carriage stands 31.80 mm from "
                                              "the job's origin"));
    EXPECT_EQ(log_.back(), banners_.back());
    EXPECT_EQ(titles_.front(), QStringLiteral("Moving to Start position"));
    EXPECT_EQ(titles_.back(), QStringLiteral("In position"));
    // Each step count of each kind was planned once and replayed afterwards.
    EXPECT_EQ(log_.filter(QStringLiteral("Playing: ")).size(), 8);
    EXPECT_EQ(banners_.filter(QStringLiteral("Creating sound file")).size(), 4);

    const WavData rec = recorder.finish();
    const auto stretches = test::sound_stretches(rec, kGapFrames);
    ASSERT_EQ(stretches.size(), 8u) << "one stretch of sound per move, nothing else";
    const bool exact = test::samples_comparable();
    // These moves cruise at 19 kHz, the fastest a resampler (PipeWire at 48000 Hz) lets
    // through whole: counted as a driver does on both servers, sample for sample where
    // nothing resamples.
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        SCOPED_TRACE(order[i]);
        WavData heard;
        heard.channels = 2;
        heard.sample_rate = rec.sample_rate;
        heard.samples.assign(rec.samples.begin() + stretches[i].begin * 2,
                             rec.samples.begin() + stretches[i].end * 2);
        EXPECT_EQ(test::driver_pulses(heard), count_pulses(read_wav(file(order[i]))));
        if (exact) {
            EXPECT_EQ(count_pulses(heard), count_pulses(read_wav(file(order[i]))));
            EXPECT_TRUE(is_antiphase(heard));
        }
    }
    EXPECT_EQ(count_pulses(read_wav(file("Start.wav"))), steps_for(5));
    EXPECT_EQ(count_pulses(read_wav(file("Fillcut.wav"))), 91);
    EXPECT_EQ(count_pulses(read_wav(file("Fillcut-2.wav"))), 90);
    EXPECT_EQ(count_pulses(read_wav(file("Pin.wav"))), steps_for(13.2));
}

// Every move of a job plays exactly the steps of its stage, and the position reached is
// the stage's target: here board B with a fit, whose fill moves differ from slot to slot.
TEST_F(JobControllerTest, EachMovePlaysTheStepsOfItsStage) {
    const JobInputs job{3.2, 4, 2, 5, 7.5, Board::b, 0.3};
    ASSERT_FALSE(c().start_job(job, motion_).has_value());
    const JobPlan plan = std::get<JobPlan>(JobPlan::make(job, 40));
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        if (n > 1) c().continue_job();
        ASSERT_TRUE(wait_for(State::AwaitingCut)) << "stage " << n;
        const PlannedStage stage = plan.stage(n);
        const std::int64_t played =
            c().play_file().isEmpty() ? 0 : count_pulses(read_wav(c().play_file().toStdString()));
        EXPECT_EQ(played, stage.steps) << "stage " << n;
        EXPECT_EQ(c().position(), stage.at_mm) << "stage " << n;
    }
    c().continue_job();
    EXPECT_EQ(c().state(), State::Idle);
}

TEST_F(JobControllerTest, StatesOfAManualMove) {
    ASSERT_TRUE(c().move_by(2, motion_));
    EXPECT_FALSE(c().move_by(3, motion_)) << "a second run while one is in progress";
    ASSERT_TRUE(wait_for(State::Idle));
    EXPECT_EQ(states_, (std::vector<RunState>{State::Preparing, State::Playing, State::Idle}));
    EXPECT_EQ(banners_.back(), QStringLiteral("Finished movement"));
    // Again: replayed, no planning.
    states_.clear();
    banners_.clear();
    ASSERT_TRUE(c().move_by(2, motion_));
    ASSERT_TRUE(wait_for(State::Idle));
    EXPECT_TRUE(planner_banners().isEmpty());
    EXPECT_EQ(states_, (std::vector<RunState>{State::Preparing, State::Playing, State::Idle}));
}

TEST_F(JobControllerTest, RejectedJobChangesNothing) {
    const auto message = c().start_job(JobInputs{3.3, 5, 2, 10, 3.2}, motion_);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, QStringLiteral("Saw width 3.30 mm is bigger than cut width 3.20 mm: board "
                                       "A's slots cannot be cut"));
    EXPECT_EQ(c().state(), State::Idle);
    EXPECT_EQ(c().kind(), RunKind::None);
    EXPECT_TRUE(states_.empty());
    EXPECT_TRUE(log_.isEmpty());
}

TEST_F(JobControllerTest, UnusableMotionSettingsFailTheMoveUntilStop) {
    motion_.f_min = 0;  // no move can start at 0 steps/s
    ASSERT_TRUE(c().move_by(2, motion_));
    EXPECT_EQ(c().state(), State::Failed);
    EXPECT_TRUE(banners_.back().startsWith(QStringLiteral("Error: \"Minimum frequency")))
        << banners_.back().toStdString();
    EXPECT_FALSE(c().move_by(2, motion_));
    const QString error = banners_.back();
    c().stop();
    EXPECT_EQ(c().state(), State::Idle);
    // The error stays in view until something new starts; the log tells both.
    EXPECT_EQ(banners_.back(), error);
    EXPECT_EQ(log_.back(), QStringLiteral("Movement stopped by user after the error: ") + error);
}

// The worker has written the file and its report is queued, but the operator's Stop comes
// first: the stopped move's report changes nothing and nothing plays.
TEST_F(JobControllerTest, AReportOfAStoppedMoveChangesNothing) {
    ASSERT_TRUE(c().move_by(2, motion_));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!c().worker_idle() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // no events handled here
    ASSERT_TRUE(c().worker_idle());
    c().stop();
    QTest::qWait(300);  // the queued reports arrive now
    EXPECT_EQ(c().state(), State::Idle);
    EXPECT_FALSE(c().player().hasMedia());
    EXPECT_EQ(c().player().state(), MediaPlayer::State::Stopped);
    EXPECT_EQ(banners_.back(),
              QStringLiteral("Movement stopped by user. Stopped after 0 of 80 steps: 0.00 mm of 2.00 mm"));
    EXPECT_TRUE(log_.filter(QStringLiteral("Playing")).isEmpty());
}

// A cached file replaced behind the program's back is built anew, never played.
TEST_F(JobControllerTest, AReplacedCachedFileIsRebuilt) {
    ASSERT_TRUE(c().move_by(5, motion_));
    ASSERT_TRUE(wait_for(State::Idle));
    // Another program writes a file of another distance under the same name.
    {
        JobController other(MoveCache(dir_.path().toStdString(),
                                      {file("x1.wav"), file("x2.wav"), file("x3.wav"), file("Home.wav")}));
        ASSERT_TRUE(other.move_by(7, motion_));
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == State::Idle; }, kMoveTimeoutMs));
    }
    ASSERT_EQ(count_pulses(read_wav(file("Home.wav"))), steps_for(7));
    banners_.clear();
    ASSERT_TRUE(c().move_by(5, motion_));
    ASSERT_TRUE(wait_for(State::Idle));
    EXPECT_FALSE(planner_banners().isEmpty());
    EXPECT_EQ(log_.filter(QStringLiteral(" is made anew: ")).size(), 1);
    EXPECT_EQ(count_pulses(read_wav(file("Home.wav"))), steps_for(5));
}

// A stop during a long planning pass gives the worker back at once: the next move starts
// without waiting for the stopped plan.
TEST_F(JobControllerTest, AStopDuringALongPlanLetsTheNextMoveStartAtOnce) {
    motion_ = MotionSettings{};  // 1000 steps per mm
    ASSERT_TRUE(c().move_by(100000, motion_));
    QTest::qWait(100);
    ASSERT_EQ(c().state(), State::Preparing);
    c().stop();
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().worker_idle(); }, kMoveTimeoutMs));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    motion_ = fast();
    ASSERT_TRUE(c().move_by(1, motion_));
    ASSERT_TRUE(wait_for(State::Idle));
    EXPECT_EQ(banners_.back(), QStringLiteral("Finished movement"));
}

TEST_F(JobControllerTest, ShutdownDuringAMoveSilencesAndJoins) {
    motion_ = MotionSettings{};
    ASSERT_TRUE(c().move_by(3000, motion_));
    QTest::qWait(50);
    const auto started = std::chrono::steady_clock::now();
    c().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(c().worker_idle());
    EXPECT_EQ(c().player().state(), MediaPlayer::State::Stopped);
    controller_.reset();
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_GT(count_pulses(read_wav(dir_.filePath(name).toStdString())), 0) << name.toStdString();
}

}  // namespace
}  // namespace kerf

// ---- A job kept across interruptions -------------------------------------------------

namespace kerf {
namespace {

// Two slots of four passes at 40 steps per mm (the first test's job).
const JobInputs kTwoSlots{3.2, 5, 2, 10, 10};

JobPlan two_slots() { return std::get<JobPlan>(JobPlan::make(kTwoSlots, 40)); }

// The job is kept when it starts and after every move, then forgotten at its end; the
// end hands over the way back.
TEST_F(JobControllerTest, AJobIsKeptAfterEveryMoveAndForgottenAtItsEnd) {
    const JobPlan plan = two_slots();
    double way_back = -1;
    QObject::connect(controller_.get(), &JobController::jobFinished, controller_.get(),
                     [&](double mm) { way_back = mm; });
    ASSERT_FALSE(c().start_job(kTwoSlots, motion_).has_value());
    ASSERT_FALSE(kept_.empty());
    EXPECT_EQ(kept_.front(), progress_at(plan, 1, 0, 200, 5)) << "kept before the first move";
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        if (n > 1) c().continue_job();
        ASSERT_TRUE(wait_for(State::AwaitingCut)) << "stage " << n;
        EXPECT_EQ(kept_.back(), progress_at(plan, n, plan.stage(n).at_steps, 200, 5)) << "stage " << n;
    }
    EXPECT_EQ(forgotten_, 0);
    c().continue_job();
    EXPECT_EQ(forgotten_, 1);
    EXPECT_DOUBLE_EQ(way_back, double(plan.stage(plan.stage_count() - 1).at_steps) / 40);
    EXPECT_FALSE(c().resume_offer().has_value());
}

// After Stop the job is offered: at the next pass, the same pass again, or a later one, by
// a forward move of exactly the difference; never at a pass behind the carriage.
TEST_F(JobControllerTest, AStoppedJobGoesOnAtTheChosenPass) {
    const JobPlan plan = two_slots();
    struct Case {
        const char* name;
        std::int64_t stage;  // where it goes on, after a stop at stage 3
        std::int64_t steps;  // the move heard (0: none)
    };
    const Case cases[] = {
        {"next pass", 4, plan.stage(4).at_steps - plan.stage(3).at_steps},
        {"the same pass again", 3, 0},
        {"a pass of the next slot", 7, plan.stage(7).at_steps - plan.stage(3).at_steps},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_FALSE(c().start_job(kTwoSlots, motion_).has_value());
        ASSERT_TRUE(wait_for(State::AwaitingCut));
        for (int n = 2; n <= 3; ++n) {
            c().continue_job();
            ASSERT_TRUE(wait_for(State::AwaitingCut));
        }
        c().stop();
        const QString at = QString::fromStdString(
            message_length(double(plan.stage(3).at_steps) / 40, LengthUnit::mm));
        EXPECT_EQ(banners_.back(), QStringLiteral("Job paused by user. The carriage stands %1 "
                                                  "from the job's origin.").arg(at));
        ASSERT_TRUE(c().resume_offer() && c().resume_offer()->plan);
        EXPECT_EQ(c().resume_offer()->choices.repeat, 3);
        EXPECT_EQ(c().resume_offer()->choices.next, 4);
        EXPECT_EQ(kept_.back(), progress_at(plan, 3, plan.stage(3).at_steps, 200, 5));

        // Behind the carriage: refused, nothing changes.
        EXPECT_FALSE(c().resume_question(2).allowed);
        const auto behind = c().resume_job(2, motion_);
        ASSERT_TRUE(behind.has_value());
        EXPECT_TRUE(behind->contains(QStringLiteral("behind the carriage"))) << behind->toStdString();
        EXPECT_EQ(c().state(), State::Idle);
        ASSERT_TRUE(c().resume_offer().has_value());

        const auto question = c().resume_question(k.stage);
        EXPECT_TRUE(question.allowed);
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("The carriage must stand %1 from").arg(at)))
            << question.text.toStdString();
        log_.clear();
        ASSERT_FALSE(c().resume_job(k.stage, motion_).has_value());
        EXPECT_FALSE(c().resume_offer().has_value());
        ASSERT_TRUE(wait_for(State::AwaitingCut));
        EXPECT_EQ(c().stage_number(), k.stage);
        EXPECT_EQ(c().carriage_steps(), plan.stage(k.stage).at_steps);
        EXPECT_EQ(log_.filter(QStringLiteral("Playing: ")).size(), k.steps > 0 ? 1 : 0);
        if (k.steps > 0) {
            EXPECT_EQ(count_pulses(read_wav(c().play_file().toStdString())), k.steps);
        }
        EXPECT_EQ(kept_.back(), progress_at(plan, k.stage, plan.stage(k.stage).at_steps, 200, 5));

        // On to the end: the carriage stands where the plan's last pass puts it.
        for (std::int64_t n = k.stage + 1; n < plan.stage_count(); ++n) {
            c().continue_job();
            ASSERT_TRUE(wait_for(State::AwaitingCut)) << "stage " << n;
        }
        EXPECT_EQ(c().carriage_steps(), plan.stage(plan.stage_count() - 1).at_steps);
        c().continue_job();
        EXPECT_EQ(c().kind(), RunKind::None);
    }
}

// A move cut short by Stop: the job goes on with the rest of that move.
TEST_F(JobControllerTest, AMoveCutShortGoesOnWithItsRest) {
    motion_.f_max = 2000;  // the first move of 200 steps takes a while
    const JobInputs job{3.2, 50, 1, 10, 10};
    const JobPlan plan = std::get<JobPlan>(JobPlan::make(job, 40));
    ASSERT_FALSE(c().start_job(job, motion_).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().player().currentTime() > 4410; }, kMoveTimeoutMs));
    c().stop();
    ASSERT_TRUE(c().resume_offer() && c().resume_offer()->plan);
    if (!c().resume_offer()->position_known()) {
        // The output could say only between which counts the move stopped (PipeWire): nothing
        // goes on until the operator says where the carriage stands, here the lower count.
        EXPECT_TRUE(c().resume_job(1, motion_).value_or(QString()).contains(QStringLiteral("Say first")));
        ASSERT_FALSE(c().confirm_position(c().resume_offer()->carriage.lowest).has_value());
    }
    const std::int64_t at = c().carriage_steps();
    ASSERT_GT(at, 0);
    ASSERT_LT(at, plan.stage(1).at_steps);
    ASSERT_TRUE(c().resume_offer()->position_known());
    EXPECT_EQ(c().resume_offer()->carriage.lowest, at);
    EXPECT_FALSE(c().resume_offer()->choices.repeat) << "the carriage stands at no pass";
    EXPECT_EQ(c().resume_offer()->choices.next, 1);
    ASSERT_FALSE(c().resume_job(1, motion_).has_value());
    ASSERT_TRUE(wait_for(State::AwaitingCut));
    EXPECT_EQ(count_pulses(read_wav(c().play_file().toStdString())), plan.stage(1).at_steps - at);
    EXPECT_EQ(c().carriage_steps(), plan.stage(1).at_steps);
}

// The job the settings file kept: offered when whole and planned for these motion
// settings; otherwise said by what is wrong, and nothing of it loaded.
TEST_F(JobControllerTest, AStoredJobIsOfferedOrRefusedByWhatIsWrong) {
    const JobPlan plan = two_slots();
    const JobProgress progress = progress_at(plan, 5, plan.stage(5).at_steps, 200, 5);

    StoredJob damaged;
    damaged.damaged = {"job/pass"};
    c().offer_stored_job(damaged, motion_);
    ASSERT_TRUE(c().resume_offer().has_value());
    EXPECT_FALSE(c().resume_offer()->plan);
    EXPECT_TRUE(c().resume_offer()->problem.contains(QStringLiteral("job/pass")));
    EXPECT_EQ(banners_.back(), c().resume_offer()->problem);
    EXPECT_TRUE(c().resume_job(5, motion_).has_value());
    EXPECT_EQ(c().kind(), RunKind::None);
    c().give_up_job();
    EXPECT_EQ(forgotten_, 1);
    EXPECT_FALSE(c().resume_offer().has_value());

    // Planned for 200 steps per revolution; the machine says 400 now.
    MotionSettings other = motion_;
    other.steps_rev = 400;
    c().offer_stored_job(StoredJob{progress, {}}, other);
    ASSERT_TRUE(c().resume_offer().has_value());
    EXPECT_FALSE(c().resume_offer()->plan);
    EXPECT_TRUE(c().resume_offer()->problem.contains(QStringLiteral("200 steps per revolution")))
        << c().resume_offer()->problem.toStdString();
    // Set back on the Settings tab: offered.
    c().motion_settings_saved(motion_);
    ASSERT_TRUE(c().resume_offer() && c().resume_offer()->plan);
    EXPECT_EQ(c().resume_offer()->progress, progress);
    EXPECT_EQ(c().resume_offer()->choices.next, 6);
    EXPECT_EQ(c().offered_pass(6), QStringLiteral("Pass 2 of 4, slot 2 of 2"));
    // Resumed with the other settings all the same: refused.
    EXPECT_TRUE(c().resume_job(6, other).has_value());
    EXPECT_EQ(c().kind(), RunKind::None);
}

}  // namespace
}  // namespace kerf
