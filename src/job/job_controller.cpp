// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_controller.h"

#include <QMetaObject>
#include <cmath>

#include "carriage_position.h"
#include "translated_text.h"
#include <QPointer>
#include <algorithm>
#include <limits>

namespace kerf {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

int bar_value(qint64 frames) {
    return int(std::clamp<qint64>(frames, 0, std::numeric_limits<int>::max()));
}

constexpr int kProgressTickMs = 100;

// steps from the job's origin as a length in the job's unit.
QString offered_length_in(const JobPlan& plan, std::int64_t steps) {
    return QString::fromStdString(
        message_length(double(steps) / plan.steps_per_mm(), plan.inputs().unit));
}

}  // namespace

// The worker's reports, handed to the controller's thread without waiting: the worker
// never blocks on the window, and a controller that is gone receives nothing.
class PostedSteps : public MoveSteps {
  public:
    PostedSteps(JobController* controller, std::uint64_t id) : controller_(controller), id_(id) {}

    void no_movement() override {
        post([](JobController* c, std::uint64_t id) { c->worker_no_movement(id); });
    }
    // The texts are translated on the GUI thread, where the translators are installed.
    void banner(const Text& text) override {
        post([text](JobController* c, std::uint64_t id) {
            c->worker_banner(id, translated(text));
        });
    }
    void writer_start() override {
        post([](JobController* c, std::uint64_t id) { c->worker_writer_start(id); });
    }
    void progress() override {
        post([](JobController* c, std::uint64_t id) { c->worker_progress(id); });
    }
    void done(const std::string&, std::int32_t pulses) override {
        post([pulses](JobController* c, std::uint64_t id) { c->worker_done(id, pulses); });
    }
    void error(const Text& message) override {
        post([message](JobController* c, std::uint64_t id) {
            c->worker_error(id, translated(message));
        });
    }
    void log(const Text& message, bool critical) override {
        post([message, critical](JobController* c, std::uint64_t id) {
            c->worker_log(id, translated(message), critical);
        });
    }

  private:
    template <typename F>
    void post(F f) {
        // The controller joins the worker before it goes, so it exists while this runs; a
        // call still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            controller_, [c = controller_, id = id_, f = std::move(f)] { f(c, id); },
            Qt::QueuedConnection);
    }

    JobController* controller_;
    std::uint64_t id_;
};

JobController::JobController(MoveCache cache, QObject* parent)
    : QObject(parent), cache_(std::move(cache)) {
    qRegisterMetaType<kerf::RunState>();
    qRegisterMetaType<kerf::BannerTone>();
    progress_timer_.setInterval(kProgressTickMs);
    connect(&progress_timer_, &QTimer::timeout, this, [this] { on_progress_tick(); });
    connect(&player_, &MediaPlayer::stateChanged, this,
            [this](MediaPlayer::State state) { on_player_state(state); });
    player_.setVolume(1.0);
    job_record_ = std::make_unique<MoveRecordWriter>(job_record_path());
    manual_record_ = std::make_unique<MoveRecordWriter>(manual_record_path());
}

// Beside the step-signal files, in a folder of their own.
std::string JobController::job_record_path() const {
    return cache_.folder() + "/records/job-move.record";
}

std::string JobController::manual_record_path() const {
    return cache_.folder() + "/records/manual-move.record";
}

JobController::~JobController() { shutdown(); }

void JobController::set_output(const QString& id, const QString& name) {
    player_.setOutputDevice(id, name);
}

void JobController::set_output_check(std::function<OutputVolume()> check) {
    output_check_ = std::move(check);
}

bool JobController::stop_needs_confirmation() const {
    return kind_ == RunKind::Job && state_ == RunState::AwaitingCut;
}

// ---- State and what is shown ----------------------------------------------------------

void JobController::set_state(RunState state, JobPhase phase) {
    if (state == state_ && phase == phase_) return;
    transition_ = {state_, state_kind_, state_calibration_};
    state_ = state;
    phase_ = phase;
    state_kind_ = kind_;
    state_calibration_ = kind_ == RunKind::Manual && calibration_;
    Q_EMIT stateChanged(state_);
}

void JobController::banner(const QString& text, BannerTone tone) {
    banner_tone_ = tone;
    Q_EMIT bannerChanged(text, tone);
}

void JobController::banner_text(const QString& text) { banner(text, banner_tone_); }

void JobController::log(const QString& text, bool critical) {
    Q_EMIT logLine(text, critical, LogKind::Operator);
}

void JobController::log_detail(const QString& text) { Q_EMIT logLine(text, false, LogKind::Detail); }

void JobController::progress(int value, int maximum) {
    progress_maximum_ = std::max(maximum, 0);
    progress_value_ = std::clamp(value, 0, progress_maximum_);
    Q_EMIT progressChanged(progress_value_, progress_maximum_);
}

bool JobController::current(std::uint64_t id) const {
    return id == move_.id && move_.stop && !move_.stop->load() && state_ == RunState::Preparing;
}

// ---- Requests -------------------------------------------------------------------------

JobController::JobCheck JobController::check_job(const JobInputs& inputs,
                                                 const std::optional<MotionSettings>& motion,
                                                 std::optional<double> travel_mm) {
    using Verdict = JobCheck::Verdict;
    if (const auto rejection = JobPlan::rejection(inputs))
        return {Verdict::Refused, translated(*rejection)};
    if (!motion || check_motion_settings(*motion)) return {};
    auto made = JobPlan::make(inputs, motion->steps_rev / motion->mm_rev, travel_mm);
    if (const auto* message = std::get_if<Text>(&made)) return {Verdict::Refused, translated(*message)};
    const JobPlan& plan = std::get<JobPlan>(made);
    if (plan.most_passes() > kPassesToAsk)
        return {Verdict::Ask,
                tr("Saw width %1: %2 passes for each slot. Is the saw width right?")
                    .arg(QString::fromStdString(message_length(inputs.saw_width, inputs.unit)))
                    .arg(plan.most_passes())};
    return {};
}

std::optional<QString> JobController::check_move(double distance_mm, std::optional<double> travel_mm,
                                                 LengthUnit unit) {
    if (!travel_mm || !(std::fabs(distance_mm) > *travel_mm + kJobTolerance)) return std::nullopt;
    return tr("A move of %1 would run past the carriage travel of %2 (Settings tab). "
              "Enter a shorter distance, or check the carriage travel.")
        .arg(QString::fromStdString(message_length(distance_mm, unit)),
             QString::fromStdString(message_length(*travel_mm, unit)));
}

std::optional<QString> JobController::start_job(const JobInputs& inputs, const MotionSettings& motion,
                                                std::optional<double> travel_mm) {
    if (state_ != RunState::Idle) return QString();
    // A kept job is never replaced by a new one unasked: the operator gives it up first.
    if (offer_)
        return tr("A job is kept to go on with. Give it up before you start a new job.");
    if (auto message = JobPlan::rejection(inputs)) return translated(*message);
    // The plan is counted in the machine's steps: the job runs with these motion settings.
    QString fault;
    if (const auto problem = check_motion_settings(motion)) fault = translated(*problem);
    std::optional<JobPlan> made;
    if (fault.isEmpty()) {
        auto plan = JobPlan::make(inputs, motion.steps_rev / motion.mm_rev, travel_mm);
        if (auto* message = std::get_if<Text>(&plan)) return translated(*message);
        made = std::get<JobPlan>(std::move(plan));
    }
    if (!output_ready(motion)) return last_output_fault_;
    motion_ = motion;
    player_.clear();
    kind_ = RunKind::Job;
    fields_locked_ = true;  // the job runs with these values: what is shown is what is cut
    position_ = 0;
    carriage_steps_ = 0;  // the job's origin is where the carriage stands now
    carriage_mm_ = 0;
    failure_.clear();
    Q_EMIT carriageChanged(carriage_mm_);
    log(tr("New program"));
    Q_EMIT chartCleared();
    stage_number_ = 1;
    if (!made) {
        // Motion settings that cannot move the carriage: the job waits for Stop.
        set_state(RunState::Preparing, JobPhase::Planned);
        banner(tr("Moving do not cut"), BannerTone::Moving);
        fail(fault);
        return std::nullopt;
    }
    plan_ = std::move(made);
    resumed_ = false;
    stored_.reset();
    // The record of an earlier job's last move says nothing of this one.
    job_record_->remove();
    keep_job();
    // What the plan changed of the geometry, in the log before the first move.
    for (const Text& note : plan_->notes()) log(translated(note));
    const PlannedStage first = plan_->stage(1);
    Q_EMIT chartTitleChanged(translated(first.moving_title));
    Q_EMIT chartPointAdded(0, 0);
    Q_EMIT chartPointAdded(0, 100);
    begin_stage(first);
    return std::nullopt;
}

void JobController::continue_job() {
    if (kind_ != RunKind::Job || state_ != RunState::AwaitingCut || !plan_) return;
    // Every move is checked, not only a run's first: an output muted or turned down since
    // would move nothing. The job waits for the cut it waited for.
    if (!output_ready(motion_.value_or(MotionSettings{}))) return;
    ++stage_number_;
    const PlannedStage stage = plan_->stage(stage_number_);
    if (stage.kind == PlannedStage::Kind::end) {
        end_job();
        return;
    }
    Q_EMIT chartTitleChanged(translated(stage.moving_title));
    for (const ChartPoint& p : stage.points_at_begin(position_)) Q_EMIT chartPointAdded(p.x, p.y);
    begin_stage(stage);
}

bool JobController::move_by(double distance_mm, const MotionSettings& motion, bool calibration) {
    if (state_ != RunState::Idle) return false;
    if (!output_ready(motion)) return false;
    motion_ = motion;
    player_.clear();
    kind_ = RunKind::Manual;
    calibration_ = calibration;
    carriage_steps_ = 0;  // counted from where this move starts
    carriage_mm_ = 0;
    failure_.clear();
    Q_EMIT carriageChanged(carriage_mm_);
    log_detail(tr("Make movement"));
    begin_move(distance_mm, CacheSlot::home, std::nullopt);
    return true;
}

bool JobController::output_ready(const MotionSettings& motion) {
    volume_warning_.clear();
    // The move would open the output anyway; opened now, it tells its state first.
    const bool was_open = player_.isOutputOpen();
    if (!was_open) player_.openOutput();
    // The open output is watched: what the server last told of it, without asking. Otherwise
    // the window's check asks.
    const bool watched = player_.isOutputOpen() && player_.outputLevelKnown();
    OutputVolume v;
    if (watched) {
        v.checked = true;
        v.message = player_.outputRefusal();
        v.ok = v.message.isEmpty();
        if (v.ok) v.message = resampling_refusal(motion);
        v.ok = v.message.isEmpty();
        if (v.ok) v.message = player_.outputWarning();
    } else if (output_check_) {
        v = output_check_();
    } else {
        return true;
    }
    Q_EMIT outputChecked(v);
    if (!v.checked) {
        // Nothing to check against; the move itself will say whether the sound plays.
        if (!told_unchecked_ && !v.message.isEmpty()) log(v.message);
        told_unchecked_ = true;
        return true;
    }
    told_unchecked_ = false;  // said again after a server that came back is lost anew
    if (!v.ok) {
        if (watched && !was_open) player_.closeOutput();  // nothing plays on it
        last_output_fault_ = v.message;
        log(v.message, true);
        banner(v.message, BannerTone::Error);
        return false;
    }
    if (!v.message.isEmpty()) {
        volume_warning_ = v.message;
        log(tr("Warning: %1").arg(v.message), true);
    }
    return true;
}

QString JobController::resampling_refusal(const MotionSettings& motion) {
    // An output that runs at another rate has the sound server convert the step signal, and
    // the converter's filter takes away what lies near half of 44100 Hz. Measured through
    // PipeWire at 48000 Hz: every step up to a cruise of 19000 steps/s, a quarter of them at
    // 20000.
    constexpr double kResampledCruiseMax = 19000;
    const int rate = player_.outputRate();
    if (rate <= 0 || rate == 44100) return {};
    if (motion.f_max <= kResampledCruiseMax) return {};
    return tr("The sound output runs at %1 Hz, so the sound server converts the step signal "
              "on its way, and the conversion loses steps near the top of the range: a maximum "
              "frequency of %2 steps/s would not reach the motor driver whole. Set the maximum "
              "frequency to %3 steps/s or less on the Settings tab, or choose a sound output "
              "that runs at 44100 Hz.")
        .arg(rate)
        .arg(motion.f_max)
        .arg(kResampledCruiseMax);
}

void JobController::begin_stage(const PlannedStage& stage) {
    stage_ = stage;
    // Moves of equal step counts share a file; a stage without steps moves nothing.
    const CacheFile file = stage.steps > 0 ? cache_.file_for(stage.slot, stage.steps) : CacheFile(stage.slot);
    log_detail(tr("playfilename: %1").arg(qs(cache_.path(file))));
    if (!stage.counters_line.empty()) log_detail(qs(stage.counters_line));
    begin_move(stage.distance_mm, stage.slot, stage.steps, file);
}

// ---- A move ---------------------------------------------------------------------------

void JobController::begin_move(double distance_mm, CacheSlot kind,
                               std::optional<std::int64_t> steps, std::optional<CacheFile> file) {
    // A new move: nothing of an earlier one may act on it.
    progress_timer_.stop();
    move_ = Move{};
    move_.id = next_id_++;
    move_.stop = make_stop_flag();
    move_.distance_mm = distance_mm;
    move_.file = file.value_or(CacheFile(kind));
    play_file_.clear();
    set_state(RunState::Preparing, kind_ == RunKind::Job ? JobPhase::Planned : idle_phase());
    // A volume below 100 % is said on the banner too, where the operator looks.
    if (volume_warning_.isEmpty())
        banner(tr("Moving do not cut"), BannerTone::Moving);
    else
        banner(tr("Moving do not cut") + QStringLiteral("\n") + volume_warning_, BannerTone::Moving);

    const std::optional<MotionSettings> input = motion_;
    if (const auto fault = check_motion_settings(*input)) {
        fail(translated(*fault));
        return;
    }
    // A job's move is asked for as the distance of its whole steps, which the planner turns
    // back into exactly those steps.
    if (steps) distance_mm = distance_for_steps(*steps, *input);
    move_.distance_mm = distance_mm;
    move_.key = cache_key(distance_mm, *input);
    move_.mm_per_step = input->mm_rev / input->steps_rev;
    // A distance whose steps round to none moves nothing, whatever the planner would make
    // of it: it is said once, and no file is played.
    if (move_.key.steps < 1 && std::isfinite(distance_mm)) {
        worker_no_movement(move_.id);
        return;
    }
    log(tr("Move of %1 mm: %2 steps").arg(mm_text(distance_mm)).arg(move_.key.steps));
    const bool moves = movement_possible(distance_mm, *input);
    if (moves && !file) move_.file = cache_.file_for(kind, move_.key.steps);
    const CacheFile slot = move_.file;
    std::string why;
    if (moves && cache_.usable(slot, move_.key, &why)) {
        play_current();
        return;
    }
    if (!why.empty()) {
        log_detail(tr("The cached file %1 is made anew: %2.").arg(qs(cache_.path(slot)), qs(why)));
    }
    cache_.forget(slot);
    if (const auto problem = cache_.ensure_folder()) {
        fail(qs(*problem));
        return;
    }
    MoveRequest request;
    request.distance_mm = distance_mm;
    request.settings = *input;
    request.file = cache_.path(slot);
    request.stop = move_.stop;
    if (!worker_.submit(std::move(request), std::make_shared<PostedSteps>(this, move_.id)))
        fail(tr("The move could not be started: the program is closing."));
}

void JobController::play_current() {
    play_file_ = qs(cache_.path(move_.file));
    player_.clear();
    player_.setFileName(play_file_);
    if (!player_.hasMedia()) {
        const QString why = player_.lastError();
        if (!why.isEmpty()) log(why);
        cache_.forget(move_.file);  // built anew the next time it is wanted
        fail(tr("Wav file does exist but error loading .wav file into mediaplayer."));
        return;
    }
    if (kind_ == RunKind::Job) log_detail(tr("Playing: %1").arg(player_.fileName()));
    record_then_play();
}

MoveRecordWriter& JobController::record_writer() {
    return kind_ == RunKind::Job ? *job_record_ : *manual_record_;
}

void JobController::record_then_play() {
    // What the move is goes to disk before its first step: a program that ends during it,
    // however it ends, leaves the truth of where the carriage may stand.
    MoveRecord r;
    r.sequence = ++record_sequence_;
    r.kind = kind_ == RunKind::Job ? MoveRecord::Kind::job : MoveRecord::Kind::manual;
    r.phase = MoveRecord::Phase::begun;
    r.from_steps = carriage_steps_;
    r.to_steps = carriage_steps_ + move_pulses();
    if (kind_ == RunKind::Job && stage_) {
        r.stage = stage_number_;
        r.slot = stage_->slot_index;
        r.pass = stage_->pass_index;
    }
    r.steps_rev = std::int32_t(std::llround(motion_->steps_rev));
    r.mm_rev = motion_->mm_rev;
    r.file = play_file_.toStdString();
    record_ = r;
    // Its end is recorded however the move ends, also before its sound began (a Stop while
    // the record is written): the writer keeps the order.
    move_.recorded = true;
    const std::uint64_t id = move_.id;
    // The writer joins before the controller goes, and a call still queued then is dropped
    // with it.
    record_writer().write(r, [this, id](std::optional<Text> failure, const MoveRecord&) {
        QMetaObject::invokeMethod(
            this,
            [this, id, failure = std::move(failure)] {
                if (!current(id)) return;
                if (failure) {
                    move_.recorded = false;  // nothing of it is on disk to complete
                    fail(tr("The move cannot be recorded before it starts, so it was not "
                            "started: %1")
                             .arg(translated(*failure)));
                    return;
                }
                start_sound();
            },
            Qt::QueuedConnection);
    });
}

void JobController::record_end(std::int64_t played, std::int64_t at_most) {
    if (!move_.recorded) return;
    move_.recorded = false;  // once
    MoveRecord r = record_;
    r.sequence = ++record_sequence_;
    r.phase = MoveRecord::Phase::ended;
    r.played = played;
    r.played_at_most = std::max(at_most, played);
    record_ = r;
    record_writer().write(r, [this](std::optional<Text> failure, const MoveRecord&) {
        if (!failure) return;
        QMetaObject::invokeMethod(
            this,
            [this, failure = std::move(failure)] {
                log(tr("The end of the move cannot be recorded: %1").arg(translated(*failure)),
                    true);
            },
            Qt::QueuedConnection);
    });
}

void JobController::start_sound() {
    progress(0, bar_value(player_.duration()));
    set_state(RunState::Playing, kind_ != RunKind::Job ? idle_phase()
                                 : resumed_          ? JobPhase::Resumed
                                                     : JobPhase::Moving);
    move_.played = true;
    player_.play();
    if (state_ != RunState::Playing) return;  // judged already
    if (player_.state() != MediaPlayer::State::Playing) {
        on_player_state(MediaPlayer::State::Stopped);  // the output did not start
        return;
    }
    progress_timer_.start();
}

void JobController::on_progress_tick() {
    if (state_ != RunState::Playing) {
        progress_timer_.stop();
        return;
    }
    progress(bar_value(player_.currentTime()), progress_maximum_);
}

void JobController::on_player_state(MediaPlayer::State state) {
    if (state != MediaPlayer::State::Stopped || state_ != RunState::Playing) return;
    // Stopped by the operator: stop() counts it.
    if (move_.stop && move_.stop->load()) return;
    progress_timer_.stop();
    progress(bar_value(player_.currentTime()), progress_maximum_);
    // A move whose sound ended before the end of its file has not brought the carriage to
    // its place: it is not reported as done.
    if (player_.failed() || !player_.hasMedia() || player_.currentTime() != player_.duration()) {
        QString why = player_.lastError();
        if (why.isEmpty()) why = tr("The sound of the move ended before its end.");
        fail(why);
        return;
    }
    arrived();
}

void JobController::fail(const QString& message) {
    // The run does not go on: the banner says why until the operator presses Stop.
    progress_timer_.stop();
    if (move_.stop) move_.stop->store(true);
    QString text = tr("Error: %1").arg(message);
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    // How far the carriage came: the steps of the move that reached the sound output.
    const bool sounded = move_.played && player_.playedAtMost() > 0;
    // Every step played, but not in one run (the output stopped for a while in between): the
    // motor may have stopped and lost steps, or taken one more when the sound came back.
    const std::int64_t wanted = move_pulses();
    const bool all_played = sounded && wanted > 0 && player_.pulsesPlayed() >= wanted;
    if (const QString moved = count_cut_short_move(); all_played)
        text += tr(" All %1 steps of the move were played, but not in one run: the carriage "
                   "may not stand where the move was to bring it. Check its position before "
                   "you go on.")
                    .arg(wanted);
    else if (sounded)
        text += tr(" The carriage has not reached its place. %1.").arg(moved);
    else
        text += tr(" The carriage has not moved.");
    if (kind_ == RunKind::Job && sounded) log(origin_text());
    // The job is kept where the count says, and the ways on are offered at once.
    const std::optional<JobProgress> kept = job_progress();
    if (kept) {
        Q_EMIT jobKept(*kept);
        if (motion_) {
            stored_ = kept;
            set_offer(make_offer(*kept, *motion_, carriage_range()));
        }
    }
    if (kind_ == RunKind::Job && offer_ && offer_->plan) {
        text += QLatin1Char(' ');
        text += offer_->position_known()
                    ? tr("The job is kept: choose below the job's fields how it goes on, or "
                         "give it up.")
                    : tr("The job is kept: measure where the carriage stands and enter it "
                         "below the job's fields, or give the job up.");
    }
    failure_ = text;
    banner_text(text);
    log(text, true);
    set_state(RunState::Failed, kind_ == RunKind::Job ? JobPhase::Failed : idle_phase());
}

void JobController::end_failed_run() {
    if (state_ != RunState::Failed) return;
    progress(0, progress_maximum_);
    reset_run();
    set_state(RunState::Idle, idle_phase());
}

JobPhase JobController::idle_phase() const {
    return offer_ ? JobPhase::Interrupted : JobPhase::Designed;
}

CarriageRange JobController::carriage_range() const {
    return {carriage_steps_, carriage_steps_ + carriage_spread_};
}

std::int64_t JobController::move_pulses() const {
    if (const auto facts = cache_.facts(move_.file); facts && !play_file_.isEmpty())
        return facts->pulses;
    return std::max<std::int64_t>(move_.key.steps, 0);
}

void JobController::add_to_carriage(std::int64_t pulses) {
    move_.counted = true;
    carriage_spread_ = 0;
    carriage_steps_ += pulses;
    carriage_mm_ += double(pulses) * move_.mm_per_step;
    Q_EMIT carriageChanged(carriage_mm_);
}

QString JobController::count_cut_short_move() {
    if (kind_ == RunKind::None || move_.counted || move_.id == 0) return {};
    if (state_ != RunState::Preparing && state_ != RunState::Playing) return {};
    const std::int64_t wanted = move_pulses();
    std::int64_t played = 0;
    std::int64_t at_most = 0;
    if (move_.played) {
        // What the sound server confirmed it took of the move; the pulses are counted in the
        // signal the player holds, so the count never waits on the file.
        played = std::clamp<std::int64_t>(player_.pulsesPlayed(), 0, wanted);
        at_most = std::clamp<std::int64_t>(player_.pulsesPlayedAtMost(), played, wanted);
    }
    // The carriage counts only what surely played; how much more it may have gone is kept.
    add_to_carriage(played);
    carriage_spread_ = at_most - played;
    record_end(played, at_most);
    if (at_most > played) return between_text(played, at_most, wanted, move_.mm_per_step);
    return stopped_after_text(played, wanted, move_.mm_per_step);
}

QString JobController::origin_text() const {
    return tr("The carriage is %1 mm (%2 steps) from the job's origin.")
        .arg(mm_text(carriage_mm_))
        .arg(carriage_steps_);
}

void JobController::arrived() {
    if (move_.played && !move_.counted) {
        const std::int64_t pulses = move_pulses();
        add_to_carriage(pulses);
        record_end(pulses, pulses);
    }
    if (kind_ == RunKind::Manual) {
        log(tr("Moved %1 mm (%2 steps)").arg(mm_text(carriage_mm_)).arg(carriage_steps_));
        progress(0, progress_maximum_);
        reset_run();
        banner(tr("Finished movement"), BannerTone::Idle);
        set_state(RunState::Idle, idle_phase());
        return;
    }
    const PlannedStage stage = *stage_;
    position_ = stage.at_mm;
    if (move_.played) log(origin_text());
    keep_job();
    banner(tr("Make the cut now"), BannerTone::Cut);
    const auto points = stage.points_on_arrival(position_);
    // The new slot's near edge comes down to the surface before the title changes.
    std::size_t i = 0;
    if (stage.kind != PlannedStage::Kind::fill && !points.empty())
        Q_EMIT chartPointAdded(points[i].x, points[i].y), ++i;
    Q_EMIT chartTitleChanged(translated(stage.arrival_title));
    for (; i < points.size(); ++i) Q_EMIT chartPointAdded(points[i].x, points[i].y);
    set_state(RunState::AwaitingCut, JobPhase::CutDue);
}

void JobController::end_job() {
    // The end said plainly, and kept on the banner until something new starts.
    const QString text =
        tr("Job finished: the carriage stands %1 from the job's origin").arg(carriage_length());
    const double way_back = carriage_mm_;
    progress(0, progress_maximum_);
    reset_run();
    stored_.reset();
    set_offer(std::nullopt);
    job_record_->remove();
    Q_EMIT jobForgotten();
    log(text);
    banner(text, BannerTone::Idle);
    Q_EMIT jobFinished(way_back);
    set_state(RunState::Idle, JobPhase::Finished);
}

void JobController::reset_run() {
    progress_timer_.stop();
    if (move_.stop) move_.stop->store(true);
    kind_ = RunKind::None;
    plan_.reset();
    stage_.reset();
    stage_number_ = 0;
    fields_locked_ = false;
}

// ---- Stop -----------------------------------------------------------------------------

void JobController::stop() {
    if (kind_ == RunKind::None) return;
    const bool manual = kind_ == RunKind::Manual;
    // The move's worker ends at its next test and nothing of it reaches the window; its
    // sound ends now.
    if (move_.stop) move_.stop->store(true);
    const RunState was = state_;
    player_.stop();  // its end report is not a move's end: the stop flag is set
    const QString moved = count_cut_short_move();
    const bool job_moved = !manual && !moved.isEmpty();
    // The job is kept where it stopped and offered to go on.
    const std::optional<JobProgress> kept = job_progress();
    if (kept) Q_EMIT jobKept(*kept);
    const QString stands = manual ? QString() : carriage_length();
    const CarriageRange range = carriage_range();
    progress(0, progress_maximum_);
    reset_run();
    // A job stopped is kept and offered to go on: paused, not cancelled.
    const QString text = manual ? tr("Movement stopped by user")
                         : kept ? tr("Job paused by user")
                                : tr("Job cancelled by user");
    if (was == RunState::Failed) {
        // The error stays on the banner until something new starts; the log has it above.
        log(tr("%1 after the error: %2").arg(text, failure_));
        banner(failure_, BannerTone::Error);
    } else {
        log(text);
        if (!moved.isEmpty()) log(moved);
        if (job_moved) log(origin_text());
        QString shown = moved.isEmpty() ? text : text + QStringLiteral(". ") + moved;
        // A cancelled job says where the carriage stands.
        if (!manual) shown += QStringLiteral(". ") + tr("The carriage stands %1 from the job's origin.").arg(stands);
        banner(shown, BannerTone::Idle);
    }
    if (kept && motion_ && was != RunState::Failed) {
        stored_ = kept;
        set_offer(make_offer(*kept, *motion_, range));
    }
    set_state(RunState::Idle, idle_phase());
}

void JobController::acknowledge_rejection(const QString& message) {
    log(message, true);
    banner(message, BannerTone::Error);
}

// ---- Settings -------------------------------------------------------------------------

void JobController::motion_settings_loaded(const MotionSettings& settings) {
    saved_motion_ = settings;
}

void JobController::motion_settings_saved(const MotionSettings& settings) {
    // A job kept for other motion settings is judged anew: set back, it can go on.
    if (stored_ && offer_ && kind_ == RunKind::None)
        set_offer(make_offer(*stored_, settings, offer_->carriage, offer_->unfinished));
    if (saved_motion_ && cache_key(0, *saved_motion_) == cache_key(0, settings)) return;
    saved_motion_ = settings;
    player_.clear();
    for (const std::string& path : cache_.invalidate_all())
        log(tr("File: %1 not deleted, might cause problems writing new file.").arg(qs(path)),
            true);
}

void JobController::shutdown() {
    // Nothing of the run reaches the window any more: it is closing.
    disconnect(&player_, nullptr, this, nullptr);
    progress_timer_.stop();
    if (move_.stop) move_.stop->store(true);
    player_.stop();
    if (const QString moved = count_cut_short_move(); !moved.isEmpty() && move_.played) {
        close_report_ = moved;
        if (kind_ == RunKind::Job) close_report_ += QStringLiteral(". ") + origin_text();
    }
    // The job is kept with how far the carriage came, once.
    if (!shut_down_)
        if (const auto kept = job_progress()) Q_EMIT jobKept(*kept);
    shut_down_ = true;
    worker_.shutdown();
    // What was recorded last is on disk before the program goes.
    job_record_->shutdown();
    manual_record_->shutdown();
}

// ---- A job that goes on after an interruption -------------------------------------------

QString JobController::carriage_length() const {
    const LengthUnit unit = plan_ ? plan_->inputs().unit : LengthUnit::mm;
    return qs(message_length(carriage_mm_, unit));
}

std::optional<JobProgress> JobController::job_progress() const {
    if (kind_ != RunKind::Job || !plan_ || !motion_ || stage_number_ < 1) return std::nullopt;
    return progress_at(*plan_, stage_number_, carriage_steps_,
                       std::int32_t(std::llround(motion_->steps_rev)), motion_->mm_rev);
}

void JobController::keep_job() {
    if (const auto kept = job_progress()) Q_EMIT jobKept(*kept);
}

void JobController::set_offer(std::optional<ResumeOffer> offer) {
    if (!offer && !offer_) return;
    offer_ = std::move(offer);
    Q_EMIT resumeOfferChanged();
    if (state_ == RunState::Idle && kind_ == RunKind::None) set_state(RunState::Idle, idle_phase());
}

JobController::ResumeOffer JobController::make_offer(const JobProgress& progress,
                                                     const MotionSettings& motion,
                                                     std::optional<CarriageRange> range,
                                                     std::optional<MoveRecord> unfinished) const {
    ResumeOffer offer;
    offer.progress = progress;
    offer.carriage = range.value_or(CarriageRange::at(progress.carriage_steps));
    offer.progress.carriage_steps = offer.carriage.lowest;
    offer.unfinished = std::move(unfinished);
    auto made = plan_of(offer.progress, std::int32_t(std::llround(motion.steps_rev)), motion.mm_rev);
    if (const Text* why = std::get_if<Text>(&made)) {
        offer.problem = translated(*why);
        return offer;
    }
    offer.plan = std::get<JobPlan>(std::move(made));
    const std::int64_t stage = offer.plan->first_stage(progress.slot) + progress.pass;
    if (!offer.position_known()) {
        // No way on until the operator says where the carriage stands.
        const QString low = offered_length_in(*offer.plan, offer.carriage.lowest);
        const QString high = offered_length_in(*offer.plan, offer.carriage.highest);
        if (offer.unfinished)
            offer.summary =
                tr("A move from %1 to %2 was under way when Kerfplanner ended. The carriage "
                   "stands somewhere between. Measure where it stands from the job's origin and "
                   "enter it, or say where it stands.")
                    .arg(offered_length_in(*offer.plan, offer.unfinished->from_steps),
                         offered_length_in(*offer.plan, offer.unfinished->to_steps));
        else
            offer.summary = tr("The sound output could not say how far the last move came: the "
                               "carriage stands somewhere between %1 and %2 from the job's "
                               "origin. Measure where it stands and enter it.")
                                .arg(low, high);
        return offer;
    }
    offer.choices = resume_choices(*offer.plan, offer.progress);
    const double mm = double(progress.carriage_steps) / offer.plan->steps_per_mm();
    const QString at = qs(message_length(mm, progress.inputs.unit));
    if (offer.choices.repeat)
        offer.summary = tr("An interrupted job: the carriage stands %1 from the job's origin, "
                           "at %2.")
                            .arg(at, translated(stage_in_words(offer.plan->stage(*offer.choices.repeat))));
    else
        offer.summary = tr("An interrupted job: the carriage stands %1 from the job's origin, "
                           "on the way to %2.")
                            .arg(at, translated(stage_in_words(offer.plan->stage(stage))));
    return offer;
}

std::optional<MoveRecord> JobController::read_records() {
    // A manual move the program ended during is said once; its record has done its work.
    const MoveRecordRead manual = read_move_record(manual_record_path());
    if (manual.problem) log(translated(*manual.problem), true);
    if (manual.record && manual.record->phase == MoveRecord::Phase::begun &&
        manual.record->steps_rev > 0) {
        const double mm = double(manual.record->to_steps - manual.record->from_steps) *
                          manual.record->mm_rev / manual.record->steps_rev;
        const QString text =
            tr("A move of %1 on the Move tab was under way when Kerfplanner ended. The carriage "
               "stands somewhere between where that move started and its end: check where it "
               "stands before you go on.")
                .arg(qs(message_length(std::fabs(mm), unit_)));
        log(text, true);
        banner(text, BannerTone::Error);
    }
    if (manual.record) remove_move_record(manual_record_path());
    const MoveRecordRead job = read_move_record(job_record_path());
    if (job.problem) {
        const QString text = tr("%1 Check where the carriage stands before a kept job goes on.")
                                 .arg(translated(*job.problem));
        log(text, true);
        banner(text, BannerTone::Error);
    }
    return job.record;
}

void JobController::offer_stored_job(const StoredJob& stored,
                                     const std::optional<MotionSettings>& motion) {
    const std::optional<MoveRecord> record = read_records();
    if (!stored.open()) {
        if (record && record->kind == MoveRecord::Kind::job &&
            record->phase == MoveRecord::Phase::begun)
            log(tr("A move of a job was under way when Kerfplanner ended, and the job was not "
                   "kept: check where the carriage stands."),
                true);
        return;
    }
    if (!stored.progress) {
        // Nothing of a damaged entry is loaded: what is wrong is said, and it may be given up.
        ResumeOffer offer;
        offer.problem = translated(stored.problem());
        log(offer.problem, true);
        banner(offer.problem, BannerTone::Error);
        set_offer(std::move(offer));
        return;
    }
    // The record of the job's last move is the later word where the program ended during the
    // move or before its progress was written.
    const RecoveredJob recovered = recover_job(*stored.progress, record);
    stored_ = recovered.progress;
    if (!motion) {
        ResumeOffer offer;
        offer.progress = recovered.progress;
        offer.carriage = recovered.carriage;
        offer.unfinished = recovered.unfinished;
        offer.problem = tr("The open job cannot be resumed until the motion settings on the "
                           "Settings tab can be used.");
        log(offer.problem, true);
        set_offer(std::move(offer));
        return;
    }
    ResumeOffer offer = make_offer(recovered.progress, *motion, recovered.carriage,
                                   recovered.unfinished);
    if (!offer.problem.isEmpty()) {
        log(offer.problem, true);
        banner(offer.problem, BannerTone::Error);
    } else if (!offer.position_known()) {
        // Said where the operator looks first: nothing goes on until they say where it stands.
        log(offer.summary, true);
        banner(offer.summary, BannerTone::Error);
    } else {
        log(offer.summary);
    }
    set_offer(std::move(offer));
}

QString JobController::offered_pass(std::int64_t stage) const {
    if (!offer_ || !offer_->plan) return {};
    return translated(stage_in_words(offer_->plan->stage(stage)));
}

JobController::ResumeQuestion JobController::resume_question(std::int64_t stage) const {
    if (!offer_ || !offer_->plan) return {false, offer_ ? offer_->problem : QString()};
    const JobPlan& plan = *offer_->plan;
    const auto move = resume_move(plan, offer_->progress, stage);
    if (const Text* why = std::get_if<Text>(&move)) return {false, translated(*why)};
    const ResumeMove& m = std::get<ResumeMove>(move);
    const LengthUnit unit = plan.inputs().unit;
    const QString at = qs(message_length(
        double(offer_->progress.carriage_steps) / plan.steps_per_mm(), unit));
    const QString pass = translated(stage_in_words(plan.stage(stage)));
    // The carriage must stand where the job left it: the operator confirms it.
    if (m.steps == 0)
        return {true, tr("The carriage must stand %1 from the job's origin, where the job left "
                         "it, with the direction switch set as for the job. The job goes on "
                         "at %2 without a move: make the cut again. Does the carriage stand "
                         "there?")
                          .arg(at, pass)};
    return {true, tr("The carriage must stand %1 from the job's origin, where the job left it, "
                     "with the direction switch set as for the job. It then moves %2 forward "
                     "to %3. Does the carriage stand there?")
                      .arg(at, qs(message_length(m.distance_mm, unit)), pass)};
}

std::optional<QString> JobController::resume_job(std::int64_t stage, const MotionSettings& motion) {
    // After a failure the job goes on from the counted position as after a stop.
    const bool failed = state_ == RunState::Failed && kind_ == RunKind::Job;
    if (!failed && (state_ != RunState::Idle || kind_ != RunKind::None)) return QString();
    if (!offer_) return tr("There is no interrupted job to go on with.");
    if (!offer_->position_known())
        return tr("Say first where the carriage stands: the job goes on only from a place the "
                  "program knows.");
    if (const auto problem = check_motion_settings(motion)) return translated(*problem);
    // Judged anew with the motion settings the job would move with now.
    const JobProgress kept = offer_->progress;
    ResumeOffer offer = make_offer(kept, motion, offer_->carriage);
    if (!offer.plan) return offer.problem;
    const auto made = resume_move(*offer.plan, kept, stage);
    if (const Text* why = std::get_if<Text>(&made)) return translated(*why);
    const ResumeMove move = std::get<ResumeMove>(made);
    if (move.steps > 0 && !output_ready(motion)) return last_output_fault_;
    if (failed) end_failed_run();

    motion_ = motion;
    player_.clear();
    kind_ = RunKind::Job;
    fields_locked_ = true;
    plan_ = std::move(offer.plan);
    carriage_steps_ = kept.carriage_steps;
    carriage_mm_ = double(carriage_steps_) / plan_->steps_per_mm();
    carriage_spread_ = 0;
    resumed_ = true;
    failure_.clear();
    Q_EMIT carriageChanged(carriage_mm_);
    set_offer(std::nullopt);
    log(tr("The job goes on at %1: the carriage stands %2 from the job's origin.")
            .arg(translated(stage_in_words(plan_->stage(stage))), carriage_length()));
    Q_EMIT chartCleared();
    replay_chart(stage);
    stage_number_ = stage;
    PlannedStage next = plan_->stage(stage);
    if (move.steps == 0) {
        // The carriage stands at the pass: the cut is made again.
        stage_ = next;
        move_ = Move{};
        arrived();
        return std::nullopt;
    }
    next.steps = move.steps;
    next.distance_mm = move.distance_mm;
    if (next.kind != PlannedStage::Kind::start)
        next.moving_title = moving_title(move.distance_mm);
    Q_EMIT chartTitleChanged(translated(next.moving_title));
    for (const ChartPoint& p : next.points_at_begin(position_)) Q_EMIT chartPointAdded(p.x, p.y);
    begin_stage(next);
    return std::nullopt;
}

void JobController::replay_chart(std::int64_t stage) {
    position_ = 0;
    Q_EMIT chartPointAdded(0, 0);
    Q_EMIT chartPointAdded(0, 100);
    for (std::int64_t n = 1; n < stage; ++n) {
        const PlannedStage s = plan_->stage(n);
        for (const ChartPoint& p : s.points_at_begin(position_)) Q_EMIT chartPointAdded(p.x, p.y);
        position_ = s.at_mm;
        for (const ChartPoint& p : s.points_on_arrival(position_)) Q_EMIT chartPointAdded(p.x, p.y);
    }
}

void JobController::give_up_job() {
    if (!offer_) return;
    if (state_ == RunState::Failed && kind_ == RunKind::Job) end_failed_run();
    if (state_ != RunState::Idle || kind_ != RunKind::None) return;
    const QString stands = offer_stands();
    stored_.reset();
    set_offer(std::nullopt);
    job_record_->remove();
    const QString text = (tr("The job was given up.") + QLatin1Char(' ') + stands).trimmed();
    log(text);
    banner(text, BannerTone::Idle);
    Q_EMIT jobForgotten();
    set_state(RunState::Idle, JobPhase::GivenUp);
}

QString JobController::offer_stands() const {
    if (!offer_ || !offer_->plan) return {};
    if (offer_->position_known())
        return tr("The carriage stands %1 from the job's origin.")
            .arg(offered_length(offer_->carriage.lowest));
    return tr("The carriage stands somewhere between %1 and %2 from the job's origin.")
        .arg(offered_length(offer_->carriage.lowest), offered_length(offer_->carriage.highest));
}

QString JobController::give_up_question() const {
    return (tr("Give up the job? It cannot be gone on with afterwards.") + QLatin1Char(' ') +
            offer_stands())
        .trimmed();
}

QString JobController::offered_length(std::int64_t steps) const {
    if (!offer_ || !offer_->plan) return {};
    return offered_length_in(*offer_->plan, steps);
}

std::optional<MotionSettings> JobController::offer_motion() const {
    return saved_motion_ ? saved_motion_ : motion_;
}

std::optional<QString> JobController::confirm_position_mm(double mm) {
    if (!offer_ || !offer_->plan) return tr("There is no interrupted job to go on with.");
    if (!std::isfinite(mm)) return tr("Enter where the carriage stands.");
    return confirm_position(std::llround(mm * offer_->plan->steps_per_mm()));
}

std::optional<QString> JobController::confirm_position(std::int64_t steps) {
    const std::optional<MotionSettings> motion = offer_motion();
    if (!offer_ || !offer_->plan || !motion) return tr("There is no interrupted job to go on with.");
    const bool failed = state_ == RunState::Failed && kind_ == RunKind::Job;
    if (!failed && (state_ != RunState::Idle || kind_ != RunKind::None)) return QString();
    // The last move went no further than its count or its end: the carriage cannot stand
    // outside what it could have done.
    if (!offer_->carriage.holds(steps))
        return tr("The carriage cannot stand %1 from the job's origin: the last move left it "
                  "between %2 and %3. Measure again from the job's origin; if it stands "
                  "elsewhere, give the job up and set it up anew.")
            .arg(offered_length(steps), offered_length(offer_->carriage.lowest),
                 offered_length(offer_->carriage.highest));
    if (failed) end_failed_run();
    const JobPlan plan = *offer_->plan;
    JobProgress progress = offer_->progress;
    progress.carriage_steps = steps;
    stored_ = progress;
    Q_EMIT jobKept(progress);
    // The operator's word is recorded as a move that ended where the carriage stands, so a
    // restart knows it too.
    MoveRecord r;
    r.sequence = ++record_sequence_;
    r.kind = MoveRecord::Kind::job;
    r.phase = MoveRecord::Phase::ended;
    r.from_steps = r.to_steps = steps;
    r.stage = plan.first_stage(progress.slot) + progress.pass;
    r.slot = progress.slot;
    r.pass = progress.pass;
    r.steps_rev = progress.steps_rev;
    r.mm_rev = progress.mm_rev;
    job_record_->write(r, [](std::optional<Text>, const MoveRecord&) {});
    const QString said = tr("Where the carriage stands, as the operator says: %1 from the job's origin.")
                             .arg(offered_length_in(plan, steps));
    log(said);
    banner(said, BannerTone::Idle);
    set_offer(make_offer(progress, *motion));
    if (offer_) log(offer_->problem.isEmpty() ? offer_->summary : offer_->problem);
    return std::nullopt;
}

// ---- The worker's reports -------------------------------------------------------------

void JobController::worker_no_movement(std::uint64_t id) {
    if (!current(id)) return;
    play_file_.clear();
    if (kind_ == RunKind::Manual) {
        // Said once, on the banner and in the log; nothing "finished".
        const QString text = no_movement_text(move_.distance_mm, move_.mm_per_step);
        log(text);
        progress(0, progress_maximum_);
        reset_run();
        banner(text, BannerTone::Idle);
        set_state(RunState::Idle, idle_phase());
        return;
    }
    log(tr("Distance less than half a step. no movement."));
    arrived();
}

void JobController::worker_banner(std::uint64_t id, const QString& text) {
    if (current(id)) banner_text(text);
}

void JobController::worker_writer_start(std::uint64_t id) {
    if (!current(id)) return;
    player_.clear();
    progress(0, 100);
}

void JobController::worker_progress(std::uint64_t id) {
    if (current(id)) progress(std::min(progress_value_ + 2, progress_maximum_), progress_maximum_);
}

void JobController::worker_done(std::uint64_t id, std::int32_t) {
    if (!current(id)) return;
    banner_text(tr("Moving, do not cut"));
    std::string why;
    if (!cache_.record(move_.file, move_.key, &why)) {
        fail(tr("The step-signal file %1 cannot be read back: %2")
                 .arg(qs(cache_.path(move_.file)), qs(why)));
        return;
    }
    play_current();
}

void JobController::worker_error(std::uint64_t id, const QString& message) {
    if (current(id)) fail(message);
}

void JobController::worker_log(std::uint64_t id, const QString& message, bool critical) {
    if (current(id)) log(message, critical);
}

}  // namespace kerf
