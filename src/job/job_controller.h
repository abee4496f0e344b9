// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The run of the program: a joint job stage by stage, or a manual move, from the request
// to the sound and back. It has one state, set in one place, and tells through its signals
// what the window shows: the banner, the log, the progress, the chart. The window only
// renders them and passes the operator's requests on; it decides nothing about a run.
//
// Main thread. Moves are planned and written by the MoveWorker's thread, whose reports
// come back here as queued calls tagged with the move's number: a report of a move that
// is no longer the current one changes nothing.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "job_plan.h"
#include "job_progress.h"
#include "job_recovery.h"
#include "media_player.h"
#include "move_cache.h"
#include "move_record.h"
#include "move_worker.h"
#include "sound_devices.h"

namespace kerf {

// What the banner's text means to the operator; the window gives each its colour.
// Whom a log line is for: the operator (moves, positions, stops, faults), or whoever looks
// into how the program works (files played, the stage counters), shown with "Details".
enum class LogKind {
    Operator,
    Detail,
};

enum class BannerTone {
    Idle,    // nothing moves, no cut due
    Moving,  // the carriage moves: do not cut
    Cut,     // in position: make the cut now
    Error,   // a run or a request was refused or failed; nothing moves
};

enum class RunState {
    Idle,         // nothing moves, no job
    Preparing,    // the move's file is planned and written, or checked
    Playing,      // the move's sound plays: the carriage moves
    AwaitingCut,  // a job's move has arrived: the operator cuts, then continues
    Failed,       // a move did not arrive; the run waits for Stop
};

enum class RunKind { None, Job, Manual };

// Where a job stands in its life. Designed: no job runs or waits (also before the first
// one). Planned: a job's move is being planned and written; Moving: it plays; CutDue: the
// carriage arrived and the operator cuts. Failed: a move did not arrive; the job waits for
// the operator's choice of how it goes on. Interrupted: the job stopped (Stop, closing, a
// crash) and is kept, offered to go on. Resumed: it goes on, its move to the chosen pass
// under way. Finished: its last pass is done. GivenUp: the operator gave it up.
enum class JobPhase { Designed, Planned, Moving, CutDue, Failed, Interrupted, Resumed, Finished, GivenUp };


class JobController : public QObject {
    Q_OBJECT
  public:
    explicit JobController(MoveCache cache, QObject* parent = nullptr);
    ~JobController() override;

    // The check of the sound output before the first move of each run (a job's start or a
    // manual move): a muted or missing output does not start the run (the log and banner
    // say why); a volume below 100 % is a warning in the log; when no sound server answers,
    // the log says so once. Without a check, runs start unchecked.
    void set_output_check(std::function<OutputVolume()> check);

    RunState state() const { return state_; }
    RunKind kind() const { return kind_; }
    JobPhase phase() const { return phase_; }
    // What the state was before its last change, so that a view can tell what just ended.
    struct Transition {
        RunState from = RunState::Idle;
        RunKind from_kind = RunKind::None;
        bool from_calibration = false;  // the run that ended was a calibration move
    };
    const Transition& transition() const { return transition_; }
    // The manual move in progress is the calibration's (the Settings tab's panel).
    bool calibration_move() const { return calibration_; }
    // The program is ending: shutdown() was called.
    bool shut_down() const { return shut_down_; }
    // The job's fields may not change: a job runs with the values it started with.
    bool job_fields_locked() const { return fields_locked_; }
    // Stop asks the operator first: the job waits for a cut.
    bool stop_needs_confirmation() const;
    // The job's stage in progress or reached (1 = the move to the start position), 0 idle.
    std::int64_t stage_number() const { return stage_number_; }
    const std::optional<JobPlan>& plan() const { return plan_; }
    // The position reached, mm from the job's origin, as the chart shows it: the target
    // of the stage reached, from its whole steps.
    double position() const { return position_; }
    // Where the carriage is, from the pulses that played: steps and mm since the job's
    // origin (a job), or since the start of the last manual move. A move cut short by
    // Stop, a failure or closing counts the pulses that reached the sound output.
    std::int64_t carriage_steps() const { return carriage_steps_; }
    double carriage_mm() const { return carriage_mm_; }
    // What closing the window did to a move in progress ("Stopped after ..."), or empty.
    const QString& close_report() const { return close_report_; }

    // What a job needs before it starts: nothing (Ready), the operator's reading of why it
    // cannot run (Refused), or a Yes to a question (Ask: a saw width that makes many passes
    // per slot). The inputs are checked for any machine; with usable motion settings also
    // the plan in the machine's steps (a saw narrower than a step, the carriage's travel).
    // Motion settings that cannot be used are start_job's to report.
    struct JobCheck {
        enum class Verdict { Ready, Refused, Ask };
        Verdict verdict = Verdict::Ready;
        QString message;  // the refusal or the question, in the operator's words
    };
    static JobCheck check_job(const JobInputs& inputs, const std::optional<MotionSettings>& motion,
                              std::optional<double> travel_mm);
    // Why a manual move of distance_mm would run past the carriage's travel (lengths in the
    // operator's unit), or nothing when it may run or the travel is not checked.
    static std::optional<QString> check_move(double distance_mm, std::optional<double> travel_mm,
                                             LengthUnit unit);

    // Starts a job with its move to the start position. Returns the rejection message,
    // without changing anything, when the inputs cannot make a joint, or when a run is
    // already in progress (an empty message); or the output check's reason when the sound
    // output is muted or missing (the log and banner say it too).
    // Every move of the job uses motion (the Settings tab cannot change during a run).
    // travel_mm, when given, is the carriage's travel: a job that would run past it is refused.
    std::optional<QString> start_job(const JobInputs& inputs, const MotionSettings& motion,
                                     std::optional<double> travel_mm = std::nullopt);
    // The operator has cut: the next stage (a move, or the job's end).
    void continue_job();
    // Moves the carriage by distance_mm (the Move tab). False when a run is in progress, or
    // when the output check did not let it start.
    bool move_by(double distance_mm, const MotionSettings& motion, bool calibration = false);

    // Stop: ends the run at once (the sound stops now). The log and banner say "Job
    // cancelled by user" or "Movement stopped by user" and how far a move cut short came;
    // after a failure the banner keeps the error and the log says the operator stopped.
    void stop();
    // A rejected job: the operator has read why.
    void acknowledge_rejection(const QString& message);

    // The motion settings were saved: when they differ from the last ones, every cached
    // file is deleted (they no longer move the carriage as built).
    void motion_settings_saved(const MotionSettings& settings);
    // The settings read at start: the cached files are judged against these.
    void motion_settings_loaded(const MotionSettings& settings);

    // Closing: silences the output, stops every move and joins the worker. A job's progress
    // is kept once more (jobKept) with how far a move cut short came.
    void shutdown();

    // ---- A job that goes on after an interruption -------------------------------------
    // The job is kept (jobKept) when it starts, after every move, on Stop, on a failure and
    // on closing, and forgotten (jobForgotten) when it finishes or the operator gives it
    // up. After Stop, or as the settings file kept it at the program's start, it is
    // offered to go on: at the next pass, at the pass the carriage stands at (to cut it
    // again), or at any later pass, always by a forward move.
    struct ResumeOffer {
        std::optional<JobPlan> plan;  // none: it cannot go on (problem says why)
        JobProgress progress;
        ResumeChoices choices;
        QString problem;
        // Where the job stands, in the operator's words.
        QString summary;
        // Where the carriage stands: one place, or somewhere between two (a move the
        // program ended during, or a count the output could not confirm). Until the
        // operator says where, the job cannot go on.
        CarriageRange carriage;
        // The move that began and never ended: its two ends, in steps from the origin.
        std::optional<MoveRecord> unfinished;
        bool position_known() const { return carriage.exact(); }
    };
    const std::optional<ResumeOffer>& resume_offer() const { return offer_; }
    // The open job the settings file held at start (nothing when it held none): offered
    // when it can go on with the motion settings now; else the log and the banner say by
    // what is wrong, and nothing of it is loaded. With other motion settings, saving the
    // ones it was planned with offers it again.
    void offer_stored_job(const StoredJob& stored, const std::optional<MotionSettings>& motion);
    // "Pass 3 of 4, slot 2 of 6": a pass of the offered job.
    QString offered_pass(std::int64_t stage) const;
    // What the operator confirms before the job goes on at `stage` (where the carriage must
    // stand and the move that follows), or why it cannot go on there.
    struct ResumeQuestion {
        bool allowed = false;
        QString text;  // the question, or the refusal
    };
    ResumeQuestion resume_question(std::int64_t stage) const;
    // Goes on with the offered job at `stage` (a forward move of the difference; none when
    // the carriage stands there), its position counted from where the job left it.
    // Returns the refusal, changing nothing, like start_job.
    std::optional<QString> resume_job(std::int64_t stage, const MotionSettings& motion);
    // The operator gives the offered (or failed) job up: it is forgotten.
    void give_up_job();
    // The motion settings an offered job is judged with: the saved ones, else the last run's.
    std::optional<MotionSettings> offer_motion() const;
    // What the operator confirms before giving the job up: where the carriage stands.
    QString give_up_question() const;
    // The operator says where the carriage of the offered job stands, in steps from the
    // job's origin (measured, or one end of the move that never ended). Refused, changing
    // nothing, when no move could have left it there.
    std::optional<QString> confirm_position(std::int64_t steps);
    // The same for a length the operator measured, mm from the job's origin.
    std::optional<QString> confirm_position_mm(double mm);
    // A length in the offered job's unit, as its texts show it.
    QString offered_length(std::int64_t steps) const;
    // The record of the last move of a job and of a manual move (in the cache's folder).
    std::string job_record_path() const;
    std::string manual_record_path() const;

    // The unit the operator's messages speak where no job says one (a manual move).
    void set_length_unit(LengthUnit unit) { unit_ = unit; }

    // The sound output every move plays into: id empty for the system default; name is
    // what messages call it.
    void set_output(const QString& id, const QString& name);

    MediaPlayer& player() { return player_; }
    MoveCache& cache() { return cache_; }
    // No move is planned or written.
    bool worker_idle() const { return worker_.idle(); }
    // The file the current move plays (empty when none).
    const QString& play_file() const { return play_file_; }

  Q_SIGNALS:
    void stateChanged(kerf::RunState state);
    void bannerChanged(const QString& text, kerf::BannerTone tone);
    void logLine(const QString& text, bool critical, kerf::LogKind kind);
    // The progress of the current run's bar.
    void progressChanged(int value, int maximum);
    void chartCleared();
    void chartTitleChanged(const QString& title);
    void chartPointAdded(double x, double y);
    // The carriage's position changed (carriage_mm()).
    void carriageChanged(double mm);
    // The sound output was checked before a run (also when the run did not start).
    void outputChecked(const kerf::OutputVolume& result);
    // The open job and its progress, to be written to the settings file now.
    void jobKept(const kerf::JobProgress& progress);
    // The job finished or was given up: its keys go from the settings file.
    void jobForgotten();
    // resume_offer() changed.
    void resumeOfferChanged();
    // The job's last pass is done: the carriage stands mm from the job's origin, the way
    // back for the Move tab.
    void jobFinished(double mm);

  private:
    struct Move {
        std::uint64_t id = 0;
        double distance_mm = 0;
        CacheFile file;
        CacheKey key;
        StopFlag stop;
        double mm_per_step = 0;
        bool recorded = false; // its record is written (or queued) and waits for its end
        bool played = false;   // its sound began
        bool counted = false;  // its steps are in the carriage's position
    };

    void set_state(RunState state, JobPhase phase);
    // The phase of a job that does not move: kept and offered, or none.
    JobPhase idle_phase() const;
    // Where the carriage stands from the counts: exact, or between two bounds.
    CarriageRange carriage_range() const;
    // Where the offered job's carriage stands, in the operator's words.
    QString offer_stands() const;
    void banner(const QString& text, BannerTone tone);
    void banner_text(const QString& text);
    void log(const QString& text, bool critical = false);
    void log_detail(const QString& text);
    void progress(int value, int maximum);

    // The output check; false (after saying why) when the run may not start.
    bool output_ready(const MotionSettings& motion);
    void begin_stage(const PlannedStage& stage);
    // Why the moves cannot be made through this output at these motion settings, or empty.
    QString resampling_refusal(const MotionSettings& motion);
    // A move of distance_mm, or of exactly `steps` whole steps when they are given (a job's
    // moves), into the cached file chosen for its step count.
    void begin_move(double distance_mm, CacheSlot kind, std::optional<std::int64_t> steps,
                    std::optional<CacheFile> file = std::nullopt);
    void build(bool log_reason, const std::string& why);
    void play_current();
    void fail(const QString& message);
    // The operator picked a way on after a failure: the failed run ends quietly.
    void end_failed_run();
    // The record of the move about to play, then the sound (once the record is on disk).
    void record_then_play();
    void start_sound();
    // The record of the current move completed with what played.
    void record_end(std::int64_t played, std::int64_t at_most);
    MoveRecordWriter& record_writer();
    void arrived();
    void end_job();
    void reset_run();
    void on_player_state(MediaPlayer::State state);
    void on_progress_tick();
    bool current(std::uint64_t id) const;
    // The steps the current move's file holds (what it was built for when not recorded).
    std::int64_t move_pulses() const;
    // Adds the steps of a move cut short to the position; its "Stopped after" text, or
    // empty when no move was in progress.
    QString count_cut_short_move();
    void add_to_carriage(std::int64_t pulses);
    QString origin_text() const;
    // Where the carriage stands from the job's origin: "56.80 mm", in the job's unit.
    QString carriage_length() const;
    // The job's progress now: its stage and the carriage's steps.
    std::optional<JobProgress> job_progress() const;
    void keep_job();
    void set_offer(std::optional<ResumeOffer> offer);
    // The offer of a job kept by progress, judged with the motion settings now.
    ResumeOffer make_offer(const JobProgress& progress, const MotionSettings& motion,
                           std::optional<CarriageRange> range = std::nullopt,
                           std::optional<MoveRecord> unfinished = std::nullopt) const;
    // The records the program's last run left: a move it ended during is said, and a kept
    // job's position corrected.
    std::optional<MoveRecord> read_records();
    // Redraws the chart of a job gone on at stage: every pass before it as reached.
    void replay_chart(std::int64_t stage);

    // Reports of the worker, on this thread.
    friend class PostedSteps;
    void worker_no_movement(std::uint64_t id);
    void worker_banner(std::uint64_t id, const QString& text);
    void worker_writer_start(std::uint64_t id);
    void worker_progress(std::uint64_t id);
    void worker_done(std::uint64_t id, std::int32_t pulses);
    void worker_error(std::uint64_t id, const QString& message);
    void worker_log(std::uint64_t id, const QString& message, bool critical);

    RunState state_ = RunState::Idle;
    RunKind kind_ = RunKind::None;
    JobPhase phase_ = JobPhase::Designed;
    Transition transition_;
    bool calibration_ = false;
    RunKind state_kind_ = RunKind::None;  // the kind of run when the state last changed
    bool state_calibration_ = false;
    bool resumed_ = false;  // the job's move under way is the one it went on with
    BannerTone banner_tone_ = BannerTone::Idle;
    int progress_value_ = 0;
    int progress_maximum_ = 100;

    std::optional<JobPlan> plan_;
    std::int64_t stage_number_ = 0;
    std::optional<PlannedStage> stage_;
    double position_ = 0;
    bool fields_locked_ = false;
    std::int64_t carriage_steps_ = 0;
    double carriage_mm_ = 0;
    // Steps more the carriage may have gone than carriage_steps_ (a count the output could
    // not confirm): the carriage stands somewhere in carriage_steps_ .. + carriage_spread_.
    std::int64_t carriage_spread_ = 0;
    QString failure_;  // the banner of the failure the run waits in
    QString close_report_;
    std::optional<ResumeOffer> offer_;
    std::optional<JobProgress> stored_;  // the file's job, waiting for its motion settings
    bool shut_down_ = false;
    LengthUnit unit_ = LengthUnit::mm;

    std::optional<MotionSettings> motion_;  // the run's motion settings
    std::function<OutputVolume()> output_check_;
    bool told_unchecked_ = false;  // "no sound server answers" is said once
    QString last_output_fault_;
    QString volume_warning_;  // the output's volume is below 100 %: said on the banner
    std::optional<MotionSettings> saved_motion_;
    Move move_;
    std::uint64_t next_id_ = 1;
    QString play_file_;

    MoveRecord record_;  // the move in progress, as recorded before it began
    std::uint64_t record_sequence_ = 0;
    MoveCache cache_;
    MediaPlayer player_;
    std::unique_ptr<MoveRecordWriter> job_record_;
    std::unique_ptr<MoveRecordWriter> manual_record_;
    QTimer progress_timer_;
    MoveWorker worker_;  // last: joined first
};

}  // namespace kerf

Q_DECLARE_METATYPE(kerf::RunState)
Q_DECLARE_METATYPE(kerf::BannerTone)
