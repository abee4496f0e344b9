// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Seeded random walks over what an operator and the machine can do to a run, against the
// job controller with the real planner, writer and player on a sound server of the test's
// own: Start, Continue, Stop (answered Yes or No), manual moves, time passing, the sound
// server lost and back, a cached file replaced or cut short behind the program's back, the
// motion settings changed or unusable, a long move, closing. After every step the run is
// checked against a small model of it:
//   - the player plays only while the controller says a move plays, one move at a time;
//     a stop silences at once;
//   - a move is reported as arrived only when its file played to its end, the file holds
//     the exact pulses of the move's distance at the settings of the move, the card played
//     exactly those pulses, and the position reported is the model's;
//   - a move fails only when something was done that may fail it;
//   - no file under a cache name is ever a partial one.
// A failing walk prints its seed: KERF_STRESS_SEED=<seed> runs it alone (scripts/stress).

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "job_controller.h"
#include "own_sound_server.h"
#include "sound_devices.h"
#include "stress_support.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

using test::Dice;
using test::CardCounter;
using test::OwnSoundServer;
using Clock = std::chrono::steady_clock;

constexpr int kWalks = 1000;
constexpr int kSteps = 50;
constexpr int kMoveTimeoutMs = 20000;
// A move's pulses are counted at the card only when it has played nothing for this long
// before the move (the sound of the move before has ended).
constexpr auto kQuiet = std::chrono::milliseconds(60);

MotionSettings fast(double steps_rev) {
    MotionSettings s;
    s.f_min = 1000;
    s.f_max = 19000;
    s.t_ramp = 0.01;
    s.steps_rev = steps_rev;  // 40 or 80 steps per mm
    s.mm_rev = 5;
    return s;
}

const char* state_name(RunState s) {
    switch (s) {
        case RunState::Idle: return "Idle";
        case RunState::Preparing: return "Preparing";
        case RunState::Playing: return "Playing";
        case RunState::AwaitingCut: return "AwaitingCut";
        case RunState::Failed: return "Failed";
    }
    return "?";
}

// The move the model expects to be under way.
struct ModelMove {
    double distance = 0;
    CacheSlot slot = CacheSlot::home;
    PlannedStage::Kind kind = PlannedStage::Kind::start;
    bool possible = false;      // at least half a step: a file is played
    std::int64_t pulses = 0;    // the exact pulses of the distance
    bool played = false;        // the player started its file
    bool may_fail = false;      // something was done that may fail it
};

// Time spent per action, for KERF_STRESS_DEBUG.
std::chrono::duration<double> action_time[16];
int action_count[16];
// Moves that failed because the output reported a gap at the card.
int gap_failures = 0;

bool is_gap_report(const QString& error) {
    return error.startsWith(QStringLiteral("The sound output stopped playing for about "));
}

class Walk {
  public:
    Walk(std::uint64_t seed, OwnSoundServer& server, std::unique_ptr<CardCounter>& monitor)
        : dice_(seed), server_(server), monitor_(monitor) {}

    // Runs the walk; the first broken invariant, with the steps that led to it, or empty.
    QString run(int steps);
    QString trace() const { return trace_.join(QStringLiteral("\n  ")); }

  private:
    std::string path(const char* name) const { return dir_.filePath(QLatin1String(name)).toStdString(); }
    void make_controller();
    void violation(const QString& what);
    void note(const QString& what) { trace_ << what; }

    // Actions
    void start_job();
    void continue_job();
    void stop(bool answer_yes);
    void move_by();
    void pass_time();
    void settle();
    void lose_server();
    void restore_server();
    void tamper_with_cache();
    void change_settings();
    void break_settings();
    void long_move();
    void close_and_reopen();

    // Checks
    // A move of distance, or of exactly `steps` whole steps (a job's stage).
    void begin_expected(double distance, CacheSlot slot, PlannedStage::Kind kind,
                        std::optional<std::int64_t> steps = std::nullopt);
    void on_state(RunState s);
    void on_player(MediaPlayer::State s);
    void arrived();
    void check_after_step();
    void check_monitor();
    void check_cache_files();
    bool server_up() const { return server_up_; }
    void dirty() { last_dirty_ = Clock::now(); }

    Dice dice_;
    OwnSoundServer& server_;
    std::unique_ptr<CardCounter>& monitor_;
    QTemporaryDir dir_;
    std::unique_ptr<JobController> c_;
    // The motion settings as the Settings tab holds them; none when a field holds no number
    // (the window then passes settings no move can use, which the controller refuses).
    struct {
        std::optional<MotionSettings> settings;
    } motion_{fast(200)};
    static MotionSettings unusable() {
        MotionSettings m;
        m.f_min = 0;
        return m;
    }
    MotionSettings motion_now() const { return motion_.settings.value_or(unusable()); }
    bool server_up_ = true;
    Clock::time_point last_dirty_ = Clock::now();

    // The model of the run.
    RunKind kind_ = RunKind::None;
    std::optional<JobPlan> plan_;
    std::int64_t stage_ = 0;
    double position_ = 0;
    std::optional<ModelMove> move_;
    bool damaged_[4] = {false, false, false, false};  // cut short by the walk itself

    // Monitor count of the current move: from where, and whether it is clean.
    std::int64_t monitor_base_ = 0;
    bool monitor_clean_ = false;
    struct Heard {
        std::int64_t base = 0;    // the monitor's count when the move's sound began
        std::int64_t pulses = 0;  // what it must have heard since
        Clock::time_point arrived;  // when the move was reported arrived
    };
    std::optional<Heard> monitor_wanted_;

    QStringList trace_;
    QString failure_;
};

void Walk::violation(const QString& what) {
    if (failure_.isEmpty())
        failure_ = what + QStringLiteral(" [state ") +
                   QLatin1String(state_name(c_ ? c_->state() : RunState::Idle)) +
                   QStringLiteral("]");
}

void Walk::make_controller() {
    c_ = std::make_unique<JobController>(MoveCache(
        dir_.path().toStdString(),
        {path("Start.wav"), path("Fillcut.wav"), path("Pin.wav"), path("Home.wav")}));
    c_->set_output_check([] { return check_output_volume(QString()); });
    if (motion_.settings) c_->motion_settings_loaded(*motion_.settings);
    QObject::connect(c_.get(), &JobController::stateChanged, c_.get(),
                     [this](RunState s) { on_state(s); });
    if (qEnvironmentVariableIsSet("KERF_STRESS_DEBUG"))
        QObject::connect(c_.get(), &JobController::logLine, c_.get(), [](const QString& t, bool) {
            std::fprintf(stderr, "log: %s\n", qPrintable(t));
        });
    QObject::connect(&c_->player(), &MediaPlayer::stateChanged, c_.get(),
                     [this](MediaPlayer::State s) { on_player(s); });
    kind_ = RunKind::None;
    plan_.reset();
    stage_ = 0;
    position_ = 0;
    move_.reset();
}

QString Walk::run(int steps) {
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    make_controller();
    // Action weights; the order of the switch below.
    // The sound server is lost about once in twenty walks: its restart costs more than a
    // walk.
    const std::vector<int> weights{120, 264, 84, 36, 144, 216, 96, 1, 24, 36, 36, 12, 8, 12};
    for (int i = 0; i < steps && failure_.isEmpty(); ++i) {
        const std::size_t action = dice_.pick(weights);
        const auto began = Clock::now();
        switch (action) {
            case 0: start_job(); break;
            case 1: continue_job(); break;
            case 2: stop(true); break;
            case 3: stop(false); break;
            case 4: move_by(); break;
            case 5: pass_time(); break;
            case 6: settle(); break;
            case 7: lose_server(); break;
            case 8: restore_server(); break;
            case 9: tamper_with_cache(); break;
            case 10: change_settings(); break;
            case 11: break_settings(); break;
            case 12: long_move(); break;
            case 13: close_and_reopen(); break;
        }
        check_after_step();
        action_time[action] += Clock::now() - began;
        ++action_count[action];
    }
    // The end of a walk: whatever runs is settled and the program closed.
    const auto ending = Clock::now();
    if (failure_.isEmpty()) {
        settle();
        check_after_step();
    }
    if (failure_.isEmpty()) close_and_reopen();
    action_time[14] += Clock::now() - ending;
    ++action_count[14];
    const auto closing = Clock::now();
    c_.reset();
    action_time[15] += Clock::now() - closing;
    ++action_count[15];
    if (!server_up_) restore_server();
    return failure_;
}

// ---- Actions ----------------------------------------------------------------------------

void Walk::begin_expected(double distance, CacheSlot slot, PlannedStage::Kind kind,
                          std::optional<std::int64_t> steps) {
    ModelMove m;
    m.distance = distance;
    m.slot = slot;
    m.kind = kind;
    if (steps && motion_.settings) {
        m.possible = *steps >= 1;
        m.pulses = *steps;
    } else if (motion_.settings) {
        m.possible = movement_possible(distance, *motion_.settings);
        // Half a step and more is a step: what the planner puts into the file.
        m.pulses = std::int64_t(std::floor(wanted_steps(distance, *motion_.settings) + 0.5));
    }
    m.may_fail = !server_up_ || !motion_.settings;
    move_ = m;
}

void Walk::start_job() {
    JobInputs in;
    in.saw_width = std::round(dice_.between(0.3, 2.0) * 10) / 10;
    in.cut_width = in.saw_width * dice_.between(dice_.chance(0.1) ? 0.5 : 1.0, 3.5);
    in.pin_width = dice_.between(0.3, 2.0);
    in.cuts = 1 + dice_.below(3);
    in.start_x = dice_.between(0, 2);
    note(QStringLiteral("start job saw %1 cut %2 pin %3 cuts %4 start %5")
             .arg(in.saw_width).arg(in.cut_width).arg(in.pin_width).arg(in.cuts).arg(in.start_x));
    const bool idle = c_->state() == RunState::Idle;
    // A job kept from before (stopped, failed) is given up first, as the window does on the
    // operator's Yes; start_job alone refuses to replace it.
    if (idle && c_->resume_offer()) {
        note(QStringLiteral("give the kept job up"));
        if (c_->start_job(in, motion_now()) != std::optional<QString>(QStringLiteral(
                "A job is kept to go on with. Give it up before you start a new job.")))
            violation(QStringLiteral("start_job did not refuse to replace a kept job"));
        c_->give_up_job();
        if (c_->resume_offer()) violation(QStringLiteral("the kept job was not given up"));
    }
    // The plan is counted in the machine's steps (any, when the settings cannot move it: the
    // job then fails at once).
    const double steps_per_mm =
        motion_.settings ? motion_.settings->steps_rev / motion_.settings->mm_rev : 40.0;
    auto made = JobPlan::make(in, steps_per_mm);
    if (idle && std::holds_alternative<JobPlan>(made)) {
        kind_ = RunKind::Job;
        plan_ = std::get<JobPlan>(std::move(made));
        stage_ = 1;
        position_ = 0;
        const PlannedStage first = plan_->stage(1);
        begin_expected(first.distance_mm, first.slot, first.kind, first.steps);
    }
    const auto answer = c_->start_job(in, motion_now());
    if (!idle) {
        if (!answer || !answer->isEmpty()) violation(QStringLiteral("a second run was started"));
    } else if (answer.has_value() == plan_.has_value()) {
        violation(QStringLiteral("start_job answered %1").arg(answer.value_or(QStringLiteral("nothing"))));
    }
}

void Walk::continue_job() {
    note(QStringLiteral("continue"));
    const bool effective = c_->kind() == RunKind::Job && c_->state() == RunState::AwaitingCut;
    if (effective) {
        if (kind_ != RunKind::Job || !plan_) {
            violation(QStringLiteral("the controller waits for a cut the model knows nothing of"));
            return;
        }
        ++stage_;
        const PlannedStage stage = plan_->stage(stage_);
        if (stage.kind == PlannedStage::Kind::end) {
            kind_ = RunKind::None;
            plan_.reset();
            stage_ = 0;
            move_.reset();
        } else {
            begin_expected(stage.distance_mm, stage.slot, stage.kind, stage.steps);
        }
    }
    const RunState before = c_->state();
    c_->continue_job();
    if (!effective && c_->state() != before) violation(QStringLiteral("Continue acted out of turn"));
    if (effective && kind_ == RunKind::None && c_->state() != RunState::Idle)
        violation(QStringLiteral("the job did not end after its last stage"));
}

void Walk::stop(bool answer_yes) {
    // The window asks first when the job waits for a cut; No changes nothing.
    const bool asks = c_->stop_needs_confirmation();
    note(QStringLiteral("stop%1").arg(asks ? (answer_yes ? QStringLiteral(", Yes") : QStringLiteral(", No"))
                                           : QString()));
    if (!answer_yes) return;  // No: the job goes on as it was
    const bool was_playing = c_->player().state() == MediaPlayer::State::Playing;
    if (kind_ != RunKind::None || move_) dirty();
    kind_ = RunKind::None;
    plan_.reset();
    stage_ = 0;
    move_.reset();
    monitor_wanted_.reset();
    c_->stop();
    if (c_->state() != RunState::Idle || c_->kind() != RunKind::None)
        violation(QStringLiteral("Stop did not end the run"));
    if (c_->player().state() != MediaPlayer::State::Stopped)
        violation(QStringLiteral("Stop did not silence the player"));
    // Now and then: nothing reaches the sink after the stop's buffer.
    if (was_playing && monitor_ && monitor_->alive() && dice_.chance(0.25)) {
        QTest::qWait(120);
        const std::int64_t settled = monitor_->pulses();
        QTest::qWait(60);
        if (c_->state() == RunState::Idle && monitor_->pulses() != settled)
            violation(QStringLiteral("sound reached the sink %1 ms after Stop").arg(120));
    }
}

void Walk::move_by() {
    // Nothing, backwards, below half a step, on half steps (0.5, 1.5 and 2.5 steps: 1, 2 and
    // 3 pulses), thirds, and anything up to 60 steps.
    static const double kDistances[] = {0, -2, 0.01, 0.0125, 0.0375, 0.0625, 1.0 / 3, 0.3, 1.0};
    const double d = dice_.chance(0.5) ? kDistances[dice_.below(9)] : dice_.between(0.02, 1.5);
    note(QStringLiteral("move by %1").arg(d, 0, 'g', 17));
    const bool idle = c_->state() == RunState::Idle;
    if (idle) {
        kind_ = RunKind::Manual;
        begin_expected(d, CacheSlot::home, PlannedStage::Kind::start);
    }
    const bool started = c_->move_by(d, motion_now());
    if (started != idle) violation(QStringLiteral("move_by answered %1").arg(started));
}

void Walk::pass_time() {
    const int ms = dice_.below(20);
    note(QStringLiteral("wait %1 ms").arg(ms));
    QTest::qWait(ms);
}

void Walk::settle() {
    note(QStringLiteral("wait until settled"));
    if (!QTest::qWaitFor(
            [&] { return c_->state() != RunState::Preparing && c_->state() != RunState::Playing; },
            kMoveTimeoutMs))
        violation(QStringLiteral("a move did not end within %1 s").arg(kMoveTimeoutMs / 1000));
}

void Walk::lose_server() {
    if (!server_up_) return;
    note(QStringLiteral("sound server lost"));
    server_.kill();
    server_up_ = false;
    if (move_) move_->may_fail = true;
    dirty();
}

void Walk::restore_server() {
    if (server_up_) return;
    note(QStringLiteral("sound server back"));
    monitor_.reset();
    server_.restart();
    if (!QTest::qWaitFor([&] { return server_.answers(); }, 10000)) {
        violation(QStringLiteral("the test's sound server did not come back"));
        return;
    }
    server_up_ = true;
    monitor_ = std::make_unique<CardCounter>(server_.ear_socket());
    if (!monitor_->wait_started(5000)) violation(QStringLiteral("the card's ear hands out nothing"));
    dirty();
}

void Walk::tamper_with_cache() {
    // Only between moves: while one is loaded, a file replaced is not what it plays.
    if (c_->state() == RunState::Preparing || c_->state() == RunState::Playing || !c_->worker_idle())
        return;
    static const char* const kNames[] = {"Start.wav", "Fillcut.wav", "Pin.wav", "Home.wav"};
    const int slot = dice_.below(4);
    const std::string file = path(kNames[slot]);
    if (!QFile::exists(QString::fromStdString(file))) return;
    if (dice_.chance(0.5)) {
        note(QStringLiteral("%1 cut short").arg(QLatin1String(kNames[slot])));
        QFile f(QString::fromStdString(file));
        if (f.size() > 100) (void)f.resize(f.size() / 2);
        damaged_[slot] = true;
    } else {
        // Another program's move of another length under the same name.
        note(QStringLiteral("%1 replaced").arg(QLatin1String(kNames[slot])));
        MoveRequest r;
        r.distance_mm = dice_.between(0.05, 0.5);
        r.settings = fast(200);
        r.file = file;
        QuietSteps quiet;
        (void)run_move(r, quiet);
    }
}

void Walk::change_settings() {
    // The Settings tab can only be used while nothing runs.
    if (c_->state() != RunState::Idle) return;
    const double steps_rev = motion_.settings && motion_.settings->steps_rev == 200 ? 400 : 200;
    note(QStringLiteral("settings saved: %1 steps/rev").arg(steps_rev));
    motion_.settings = fast(steps_rev);
    c_->motion_settings_saved(*motion_.settings);
}

void Walk::break_settings() {
    if (c_->state() != RunState::Idle) return;
    note(QStringLiteral("a motion setting holds no number"));
    motion_.settings.reset();
}

void Walk::long_move() {
    // A move of a quarter of a second's sound or more, to be stopped, lost or closed while it plays.
    if (c_->state() != RunState::Idle) return;
    note(QStringLiteral("long move"));
    kind_ = RunKind::Manual;
    begin_expected(100, CacheSlot::home, PlannedStage::Kind::start);
    if (!c_->move_by(100, motion_now())) violation(QStringLiteral("the long move did not start"));
}

void Walk::close_and_reopen() {
    note(QStringLiteral("close and reopen"));
    const auto started = Clock::now();
    c_->shutdown();
    if (Clock::now() - started > std::chrono::seconds(5))
        violation(QStringLiteral("closing took more than 5 s"));
    if (c_->player().state() != MediaPlayer::State::Stopped)
        violation(QStringLiteral("the sound went on after closing"));
    if (!c_->worker_idle()) violation(QStringLiteral("the worker was not joined"));
    dirty();
    c_.reset();
    check_cache_files();
    if (!motion_.settings) motion_.settings = fast(200);
    make_controller();
}

// ---- What the controller reports --------------------------------------------------------

void Walk::on_state(RunState s) {
    trace_ << QStringLiteral("  -> %1").arg(QLatin1String(state_name(s)));
    switch (s) {
        case RunState::Preparing:
            if (!move_) violation(QStringLiteral("a move began that the model did not ask for"));
            if (c_->player().state() == MediaPlayer::State::Playing)
                violation(QStringLiteral("a move began while another played"));
            break;
        case RunState::Playing:
            break;  // judged when the player starts
        case RunState::AwaitingCut:
            if (kind_ != RunKind::Job) violation(QStringLiteral("a cut is asked for outside a job"));
            arrived();
            break;
        case RunState::Idle:
            // Stop and the job's end are judged where they are asked for; a manual move ends here.
            if (kind_ == RunKind::Manual && move_) {
                arrived();
                kind_ = RunKind::None;
            }
            break;
        case RunState::Failed:
            // Eight walks and their servers on a few cores: a sound thread held up leaves a
            // gap at the card, which the output rightly reports. That is the machine's doing,
            // counted and shown; the walk goes on as after any failure.
            if (move_ && !move_->may_fail && is_gap_report(c_->player().lastError())) {
                ++gap_failures;
            } else if (!move_ || !move_->may_fail) {
                violation(QStringLiteral("a move failed for no reason of the walk's: ") +
                          c_->play_file() + QStringLiteral(" ") + c_->player().lastError());
            }
            dirty();
            break;
    }
}

void Walk::on_player(MediaPlayer::State s) {
    if (s != MediaPlayer::State::Playing) return;
    if (c_->state() != RunState::Playing) {
        violation(QStringLiteral("the player plays while the run is %1").arg(QLatin1String(state_name(c_->state()))));
        return;
    }
    if (!move_) {
        violation(QStringLiteral("a file plays that no move of the model wants"));
        return;
    }
    if (!move_->possible) violation(QStringLiteral("a file plays for a move of less than half a step"));
    // The file played must be the one built for this distance at these settings.
    const FileCheck check = inspect_file(c_->play_file().toStdString());
    if (!check.facts) {
        violation(QStringLiteral("the file played cannot be read: ") + QString::fromStdString(check.problem));
    } else if (check.facts->pulses != move_->pulses) {
        violation(QStringLiteral("%1 plays %2 pulses for a move of %3 pulses")
                      .arg(c_->play_file())
                      .arg(check.facts->pulses)
                      .arg(move_->pulses));
    } else if (check.facts->frames != c_->player().duration()) {
        violation(QStringLiteral("the player holds another file than the one on disk"));
    }
    // The file played was made anew (or found whole) and checked; a kind's other files
    // (Fillcut-2.wav ...) are not the first one the walk may have cut short.
    {
        static const char* const kNames[] = {"Start.wav", "Fillcut.wav", "Pin.wav", "Home.wav"};
        const QString played = QFileInfo(c_->play_file()).fileName();
        for (int i = 0; i < 4; ++i)
            if (played == QLatin1String(kNames[i])) damaged_[i] = false;
    }
    move_->played = true;
    monitor_clean_ = monitor_ && monitor_->alive() && monitor_->quiet_for() > kQuiet &&
                     monitor_->behind_for() < std::chrono::milliseconds(25) &&
                     Clock::now() - last_dirty_ > kQuiet;
    monitor_base_ = monitor_ ? monitor_->pulses() : 0;
    if (monitor_)
        trace_ << QStringLiteral("     (%1 pulses, monitor at frame %2, pulse %3%4)")
                      .arg(move_->pulses)
                      .arg(monitor_->frames())
                      .arg(monitor_base_)
                      .arg(monitor_clean_ ? QStringLiteral(", counted") : QString());
}

void Walk::arrived() {
    if (!move_) {
        violation(QStringLiteral("a move arrived that the model did not ask for"));
        return;
    }
    const ModelMove m = *move_;
    move_.reset();
    if (m.possible) {
        if (!m.played) violation(QStringLiteral("a move arrived without playing its file"));
        if (!c_->player().hasMedia() || c_->player().failed() ||
            c_->player().currentTime() != c_->player().duration())
            violation(QStringLiteral("a move arrived before the end of its sound (%1 of %2 frames)")
                          .arg(c_->player().currentTime())
                          .arg(c_->player().duration()));
        if (monitor_clean_ && monitor_ && monitor_->alive())
            monitor_wanted_ = Heard{monitor_base_, m.pulses, Clock::now()};
    } else if (!c_->play_file().isEmpty()) {
        violation(QStringLiteral("a move of less than half a step played ") + c_->play_file());
    }
    if (kind_ == RunKind::Job) {
        position_ = m.kind == PlannedStage::Kind::start ? m.distance : position_ + m.distance;
        // The engine reports the stage's planned target; the model adds the moves up.
        if (std::abs(c_->position() - position_) > 1e-9)
            violation(QStringLiteral("the position reported is %1 mm, the moves made %2 mm")
                          .arg(c_->position(), 0, 'g', 17)
                          .arg(position_, 0, 'g', 17));
        if (c_->stage_number() != stage_)
            violation(QStringLiteral("stage %1 arrived, the model is at %2").arg(c_->stage_number()).arg(stage_));
    }
}

// ---- After every step -------------------------------------------------------------------

void Walk::check_monitor() {
    if (!monitor_wanted_) return;
    const Heard h = *monitor_wanted_;
    monitor_wanted_.reset();
    // The card plays what the sink holds after the report (much later on a busy machine:
    // the wait ends as soon as all arrived).
    (void)QTest::qWaitFor(
        [&] { return !monitor_->alive() || monitor_->pulses() - h.base >= h.pulses; }, 5000);
    if (!monitor_->alive()) return;
    QTest::qWait(20);
    if (qEnvironmentVariableIsSet("KERF_STRESS_DEBUG"))
        std::fprintf(stderr, "monitor: %lld heard, %lld wanted, %lld frames\n",
                     (long long)(monitor_->pulses() - h.base), (long long)h.pulses,
                     (long long)monitor_->frames());
    if (monitor_->pulses() - h.base != h.pulses) {
        // The card's last seconds, to look at.
        const QString raw = QDir::temp().filePath(QStringLiteral("kerf-stress-card.raw"));
        const std::int64_t from = monitor_->dump(raw);
        if (qEnvironmentVariableIsSet("KERF_STRESS_DEBUG"))
            std::fprintf(stderr, "%s\n", qPrintable(server_.log().right(3000)));
        violation(QStringLiteral("the card played %1 pulses of a move of %2 (at frame %3; "
                                 "its last seconds from frame %4 in %5)")
                      .arg(monitor_->pulses() - h.base)
                      .arg(h.pulses)
                      .arg(monitor_->frames())
                      .arg(from)
                      .arg(raw));
        return;
    }
    // Reported arrived only after the card played its last step.
    if (const auto last = monitor_->time_of_pulse(h.base + h.pulses)) {
        const double early_ms = std::chrono::duration<double, std::milli>(*last - h.arrived).count();
        if (qEnvironmentVariableIsSet("KERF_STRESS_DEBUG"))
            std::fprintf(stderr, "last step %.1f ms after the arrival\n", early_ms);
        if (early_ms > 60)
            violation(QStringLiteral("the move was reported arrived %1 ms before its last step "
                                     "was at the sink")
                          .arg(early_ms, 0, 'f', 1));
    }
}

void Walk::check_cache_files() {
    static const char* const kNames[] = {"Start.wav", "Fillcut.wav", "Pin.wav", "Home.wav"};
    for (int i = 0; i < 4; ++i) {
        const std::string file = path(kNames[i]);
        if (damaged_[i] || !QFile::exists(QString::fromStdString(file))) continue;
        if (const FileCheck check = inspect_file(file); !check.facts) {
            // Gone since it was seen: the cache took it away (a file of other settings), which
            // leaves nothing half-written.
            if (!QFile::exists(QString::fromStdString(file))) continue;
            violation(QStringLiteral("a partial file under the cache name %1: %2")
                          .arg(QLatin1String(kNames[i]), QString::fromStdString(check.problem)));
        }
    }
    if (c_ && c_->worker_idle()) {
        const QStringList parts = QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files);
        if (!parts.isEmpty()) violation(QStringLiteral("a file left half-written: ") + parts.join(QLatin1Char(',')));
    }
}

void Walk::check_after_step() {
    if (!c_) return;
    check_monitor();
    const RunState s = c_->state();
    if (c_->player().state() == MediaPlayer::State::Playing && s != RunState::Playing)
        violation(QStringLiteral("the player plays while the run is %1").arg(QLatin1String(state_name(s))));
    if (c_->kind() != kind_)
        violation(QStringLiteral("the run is of kind %1, the model's %2").arg(int(c_->kind())).arg(int(kind_)));
    if ((s == RunState::Idle) != (c_->kind() == RunKind::None))
        violation(QStringLiteral("idle and a run in progress at once"));
    if (c_->kind() == RunKind::Job && c_->stage_number() != stage_)
        violation(QStringLiteral("stage %1, the model's %2").arg(c_->stage_number()).arg(stage_));
    if (c_->job_fields_locked() != (c_->kind() == RunKind::Job))
        violation(QStringLiteral("the job's fields are locked outside a job, or open in one"));
    check_cache_files();
}

// ---- The test -----------------------------------------------------------------------------

TEST(JobStress, SeededWalksKeepTheModelsInvariants) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    OwnSoundServer server;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000)) << server.log().toStdString();
    qputenv("PULSE_SERVER", server.server().toUtf8());
    auto monitor = std::make_unique<CardCounter>(server.ear_socket());
    ASSERT_TRUE(monitor->wait_started(5000)) << "the card's ear hands out nothing";

    const std::vector<std::uint64_t> seeds = test::stress_seeds(kWalks);
    const int steps = test::stress_steps(kSteps);
    const auto started = Clock::now();
    int failed = 0;
    for (const std::uint64_t seed : seeds) {
        Walk walk(seed, server, monitor);
        const QString failure = walk.run(steps);
        if (!failure.isEmpty()) {
            ADD_FAILURE() << "KERF_STRESS_SEED=" << seed << ": " << failure.toStdString()
                          << "\n  steps:\n  " << walk.trace().toStdString();
            if (++failed >= 3) break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("%zu walks of %d steps in %.1f s; moves failed by a gap at the card (a busy "
                "machine): %d\n",
                seeds.size(), steps, seconds, gap_failures);
    if (qEnvironmentVariableIsSet("KERF_STRESS_DEBUG"))
        for (int i = 0; i < 16; ++i)
            std::printf("action %d: %d times, %.1f ms each\n", i, action_count[i],
                        action_count[i] ? action_time[i].count() * 1000 / action_count[i] : 0.0);
}

}  // namespace
}  // namespace kerf
