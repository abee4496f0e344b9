// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The plan of a joint job: how many fill moves widen one slot, how long each is, which
// values the job refuses, and which move a click performs.
//
// A job with n cuts and w fill moves per cut runs through n·(w+1)+1 stages, one per click:
// stage 1 moves to the start position; then, for every cut, w fill moves followed by a pin
// move to the next cut (none after the last); the last stage ends the job.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kerf {

// Widths within this much of each other count as equal (mm).
inline constexpr double kJobTolerance = 1e-5;

struct FillPlan {
    std::int32_t w_Counter = 0;  // fill moves per cut
    double fill_cut = 0;         // length of one fill move, mm
};

// The fill moves that widen a saw kerf of saw_width to cut_width: the smallest whole
// number not below (cut - saw) / saw - 0.001, each of an equal share of cut - saw.
// Call only for values that reject_job accepts.
FillPlan plan_fill(double cut_width, double saw_width);

// The message of the rejection dialog for job values that cannot make a joint, or nothing
// when the job may run.
std::optional<std::string> reject_job(double saw_width, double cut_width, double pin_width,
                                      std::int32_t cuts);

enum class StageKind {
    fill,  // a fill move of fill_cut
    pin,   // the move of pin width plus saw width to the next cut
    end,   // the job is finished; no move
    none,  // no stage has this number
};

// Where the walk through the stages stopped.
struct Stage {
    StageKind kind = StageKind::none;
    std::int32_t cut_counter = 0;     // fill: 0-based cut; pin and end: cuts finished
    std::int32_t fast_counter = 0;    // fill: 0-based fill move within its cut
    std::int64_t processcounter = 0;  // the number of the stage reached
};

// The stage numbered stage_counter (2 or more; 1 is the move to the start position) of a
// job with w_Counter fill moves per cut and the given number of cuts.
Stage walk_stages(std::int64_t stage_counter, std::int32_t w_Counter, std::int32_t cuts);

// "Moving %f mm for cutting: %d of %d for cut: %d" and "In Position for cutting: %d of %d for
// cut: %d", "%f" with two decimals.
std::string moving_title(double distance, std::int64_t pass, std::int64_t passes, std::int64_t cut);
std::string in_position_title(std::int64_t pass, std::int64_t passes, std::int64_t cut);

// ---- The job as a list of stages ------------------------------------------------------

// What the operator typed for a joint job, as numbers (mm; cuts a count).
struct JobInputs {
    double saw_width = 0;
    double start_x = 0;
    std::int32_t cuts = 0;
    double pin_width = 0;
    double cut_width = 0;
};

// The cached step-signal file a move uses: one file per kind of move.
enum class CacheSlot { start, fill, pin, home };

struct ChartPoint {
    double x = 0;    // mm from the job's origin
    double y = 0;    // 100 the board's surface, 50 the bottom of a slot
    bool operator==(const ChartPoint&) const = default;
};

// One stage of a job: a move, or the job's end.
struct PlannedStage {
    enum class Kind { start, fill, pin, end };
    Kind kind = Kind::end;
    std::int64_t number = 0;       // 1 for the move to the start position
    double distance_mm = 0;        // length of the move (0 for the end)
    CacheSlot slot = CacheSlot::start;
    std::string moving_title;      // the chart's title while the carriage moves
    std::string arrival_title;     // the chart's title once it has arrived
    std::string counters_line;     // the log's line of counters ("" for the start)
    // The chart's points: added when the move begins, and on arrival (computed from the
    // position reached, which the caller keeps).
    std::vector<ChartPoint> points_at_begin(double position) const;
    std::vector<ChartPoint> points_on_arrival(double position) const;
    double saw_width = 0;
};

// The plan of one job: its stages, one per click, computed from the inputs. A job may
// have more stages than fit in memory (a tiny saw, many cuts), so a stage is computed
// when it is asked for.
class JobPlan {
  public:
    // The plan, or the rejection message when the inputs cannot make a joint.
    static std::variant<JobPlan, std::string> make(const JobInputs& inputs);
    // The rejection message alone, or nothing when the job may run.
    static std::optional<std::string> rejection(const JobInputs& inputs);

    const JobInputs& inputs() const { return inputs_; }
    const FillPlan& fill() const { return fill_; }
    // Stages including the end: cuts·(fill moves + 1) + 1.
    std::int64_t stage_count() const;
    // Stage number 1 .. stage_count(); a number outside gives the end.
    PlannedStage stage(std::int64_t number) const;

  private:
    JobPlan(const JobInputs& inputs, const FillPlan& fill) : inputs_(inputs), fill_(fill) {}
    JobInputs inputs_;
    FillPlan fill_;
};

}  // namespace kerf
