// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The plan of a joint job: the slots of the board being cut, the passes of the saw that
// make each, which values the job refuses, and which move a click performs.
//
// A job runs through one stage per click: stage 1 moves to the first slot's first pass;
// then, for every slot, its fill moves (one per further pass) followed by the move to the
// next slot's first pass (none after the last); the last stage ends the job. With n slots
// of w fill moves each that is n·(w+1)+1 stages.
//
// Every stop is planned as an absolute target from the job's origin (where the carriage
// stands when the job starts), in whole motor steps. Every edge of a slot is rounded by
// one rule, the nearest step with halves up: the slot's left edge gives its first pass,
// its right edge less the saw its last. The passes between share the distance evenly in
// whole steps, none longer than the saw is wide in whole steps (no wall of wood stays
// between two kerfs), none of 0 steps. A move is the difference of two targets' step
// counts, so rounding errors never add up: every kerf edge lies within half a step of
// where the geometry puts it, and the last slot of board B reaches the board's end.
//
// Board A has its slots as entered: either the five fields (the first slot at the start
// position, each cut width wide, a pin width apart, on a board that ends with a finger of
// pin width) or a list of slots of any spacing on a board of a given width (a layout from
// the board, graduated or free spacing: joint_layout.h). Board B, its mate, has its slots
// where board A has its fingers: one on the edge when board A starts with a finger, one
// after each of board A's slots but one that reaches the board's end, the last running
// off the board's end. Both are measured from the same reference edge. The fit widens
// every slot of either board by half its value, a quarter on each side, so a finger sits
// in its mate's slot with the fit's play. A slot open on the reference edge is cut from
// position 0; a slot open on the board's far end is cut past it (no flake stays there).
// The fields are one kind of slot list: every spacing goes through the same plan.
//
// A job is refused, before any cut, when either board of the joint cannot be cut with
// the saw and the fit: the operator learns it before board A is cut, not after.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "joint_layout.h"
#include "numbers.h"
#include "text.h"

namespace kerf {

// Widths within this much of each other count as equal (mm).
inline constexpr double kJobTolerance = 1e-5;

struct FillPlan {
    std::int32_t w_Counter = 0;  // fill moves of the slot (its passes less one)
    double fill_cut = 0;         // their mean length, mm
};

// The most slots a board may have: a joint of more cuts is refused.
inline constexpr std::int32_t kMostCuts = kMostSlots;
// More passes than this in one slot are asked about before the job starts.
inline constexpr std::int64_t kPassesToAsk = 40;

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

// The chart's titles: "Moving %1 mm" (two decimals) and "In position". Which pass of which
// slot is said once, by stage_in_words.
Text moving_title(double distance);
Text in_position_title();

// ---- The job as a list of stages ------------------------------------------------------

enum class Board {
    a,  // slots as entered
    b,  // the mate: slots where board A has its fingers
};

// What the operator typed for a joint job, as numbers (mm; cuts a count).
struct JobInputs {
    double saw_width = 0;
    double start_x = 0;
    std::int32_t cuts = 0;
    double pin_width = 0;
    double cut_width = 0;
    Board board = Board::a;
    double fit = 0;  // play between a finger and its mate's slot
    LengthUnit unit = LengthUnit::mm;  // the operator's unit: the messages speak it
    // A joint of any spacing: board A's slots as designed (before the fit), left to right,
    // on a board of board_width. Empty: the slots of the fields above (start, cuts, pin and
    // cut width), which are then the joint.
    std::vector<SlotSpan> slots = {};
    double board_width = 0;
    bool operator==(const JobInputs&) const = default;
};

// The inputs of a joint laid out from the board: the five fields where they are the joint
// (classic_exact), the slot list otherwise.
JobInputs inputs_of_layout(const Layout& layout, double saw_width, double fit, Board board,
                           LengthUnit unit);

// Board A's slots of the inputs (the list, or the fields' slots) and the board's width.
std::vector<SlotSpan> designed_slots(const JobInputs& inputs);
double designed_board_width(const JobInputs& inputs);

// A length for a message in the operator's unit, with its name: "3.20 mm", "3.175 mm",
// "0.125 in". Two decimals of mm (three of inches) or as many more as the value needs, up
// to four (five). Huge values in powers of ten.
std::string message_length(double mm, LengthUnit unit);
// The same for advice, "at least ...": rounded up at the last decimal shown, so that the
// value named is one the check accepts.
std::string length_at_least(double mm, LengthUnit unit);

// Fewer steps per millimetre than this cannot position a saw: a step would move the
// carriage more than 1 mm, and the moves of a joint would be 0 steps.
inline constexpr double kLeastStepsPerMm = 1;
// The message for a machine of too few steps per millimetre, or nothing.
std::optional<Text> check_steps_per_mm(double steps_per_mm);

// The inputs of the other board of the joint.
JobInputs mate_of(const JobInputs& inputs);

// One slot of a board as the geometry puts it (mm from the origin), and the saw's passes.
struct SlotGeometry {
    double left = 0;    // an edge slot's is 0
    double right = 0;
    bool edge = false;  // open on the board's edge at 0: only its right edge matters
    bool runs_off = false;  // open on the board's far end: cut at least to the end
    FillPlan fill;      // the fill moves that widen the first kerf to the slot
    std::int64_t first_steps = 0;  // the target of the first pass
    std::int64_t last_steps = 0;   // and of the last
    std::int64_t passes() const { return std::int64_t(fill.w_Counter) + 1; }
    // Where the kerf's left edge belongs in pass 0 .. passes()-1.
    double kerf(std::int64_t pass, double saw_width) const;
    // The target of pass 0 .. passes()-1: the distance shared evenly in whole steps.
    std::int64_t target(std::int64_t pass) const;
};

// A slot as the carriage cuts it: edges from the step positions actually reached.
struct SlotReached {
    double left = 0;   // the first pass's kerf left edge
    double right = 0;  // the last pass's kerf left edge plus the saw width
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
    double distance_mm = 0;        // length of the move: steps in mm (0 for the end)
    std::int64_t steps = 0;        // whole motor steps of the move (0 for the end)
    std::int64_t at_steps = 0;     // the target: steps from the job's origin after the move
    double at_mm = 0;              // the target in mm: the kerf's left edge after the move
    double target_mm = 0;          // where the geometry puts that edge
    std::int64_t slot_index = 0;   // 0-based slot of the board the move goes to
    std::int64_t pass_index = 0;   // 0-based pass within that slot
    std::int64_t passes = 0;       // passes of that slot
    std::int64_t slots = 0;        // slots of the board
    CacheSlot slot = CacheSlot::start;
    Text moving_title;             // the chart's title while the carriage moves
    Text arrival_title;            // the chart's title once it has arrived
    std::string counters_line;     // the log's line of counters ("" for the start; a log
                                   // format line, English in every language)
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
    // The plan for a machine of steps_per_mm motor steps per millimetre, or the rejection
    // message when the inputs cannot make a joint, the job cannot be counted in steps (a
    // saw narrower than one step) or, with a carriage travel, would run past it.
    static std::variant<JobPlan, Text> make(const JobInputs& inputs, double steps_per_mm,
                                            std::optional<double> travel_mm = std::nullopt);
    // The rejection message alone, or nothing when the job may run (any machine).
    static std::optional<Text> rejection(const JobInputs& inputs);

    // The most passes of any slot: a tiny saw width (a typo) makes many, which the window
    // asks about before the job starts (more than kPassesToAsk).
    std::int64_t most_passes() const { return most_passes_; }
    // What the plan changed of the geometry, for the operator: a slot whose width over the
    // saw is less than half a step is cut in one pass.
    const std::vector<Text>& notes() const { return notes_; }
    // How far the job moves the carriage from its origin, mm (the last slot's last pass).
    double reach_mm() const;

    const JobInputs& inputs() const { return inputs_; }
    double steps_per_mm() const { return steps_per_mm_; }
    // The fill moves of the board's regular slots (all but an edge slot).
    FillPlan fill() const { return slot(slot_count() > 1 ? 1 : 0).fill; }
    // The board's slots, left to right.
    std::int64_t slot_count() const;
    SlotGeometry slot(std::int64_t index) const;
    // The length of the joint: the board's width (with the five fields, board A's slots
    // and fingers from the reference edge).
    double board_length() const { return board_width_; }
    // The steps from the origin at which pass `pass` of slot `index` saws.
    std::int64_t target_steps(std::int64_t index, std::int64_t pass) const;
    SlotReached reached(std::int64_t index) const;
    // The stage that brings the saw to the slot's first pass.
    std::int64_t first_stage(std::int64_t index) const;

    // Stages including the end: the passes of all slots + 1.
    std::int64_t stage_count() const;
    // Stage number 1 .. stage_count(); a number outside gives the end.
    PlannedStage stage(std::int64_t number) const;

  private:
    JobPlan(const JobInputs& inputs, double steps_per_mm);
    // The board's slots as the geometry puts them, before the steps.
    std::vector<SlotGeometry> geometry() const;

    JobInputs inputs_;
    double steps_per_mm_ = 0;
    std::vector<SlotSpan> designed_;  // board A's slots as designed
    double board_width_ = 0;
    std::int64_t saw_steps_ = 0;  // the longest advance within a slot
    std::vector<SlotGeometry> slots_;
    std::vector<std::int64_t> first_stage_;  // per slot, and one past the last
    std::int64_t most_passes_ = 1;
    std::vector<Text> notes_;
};

// Where a job stands, in words: "Pass 3 of 4, slot 2 of 6".
Text stage_in_words(const PlannedStage& stage);

// Millimetres to whole steps: the nearest, a tie (half a step) rounded up. Values within a
// millionth of a step of a tie count as the tie, so that a length typed in inches rounds
// as the same length typed in millimetres.
std::int64_t round_steps(double mm, double steps_per_mm);
// The same, rounded up to the next whole step (a value within a millionth of a step of a
// whole one is that one).
std::int64_t ceil_steps(double mm, double steps_per_mm);

}  // namespace kerf
