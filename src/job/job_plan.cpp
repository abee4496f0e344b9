// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_plan.h"

#include <cmath>
#include <limits>

#include "numbers.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {
namespace {

// The most fill moves a cut may have: the counters and titles stay within 32 bits.
constexpr double kMostFillMoves = std::numeric_limits<std::int32_t>::max() - 1;

// (cut - saw) / saw: fill moves per cut before rounding.
double fill_ratio(double cut_width, double saw_width) {
    return (cut_width - saw_width) / saw_width;
}

}  // namespace

FillPlan plan_fill(double cut_width, double saw_width) {
    const double x = fill_ratio(cut_width, saw_width);
    // Nearest whole number, a tie going to the even one; raised by one when x lies more
    // than 0.001 above it.
    double w = std::nearbyint(x);
    if (x - 0.001 > w) w += 1;
    if (!(w >= 0)) w = 0;  // a cut at most 1e-5 narrower than the saw: no fill move
    if (w > kMostFillMoves) w = kMostFillMoves;
    FillPlan plan;
    plan.w_Counter = static_cast<std::int32_t>(w);
    plan.fill_cut = plan.w_Counter == 0 ? 0.0 : (cut_width - saw_width) / plan.w_Counter;
    return plan;
}

std::optional<Text> reject_job(double saw_width, double cut_width, double pin_width,
                               std::int32_t cuts) {
    if (saw_width > cut_width + kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "Saw width %1 is bigger than cut width %2"),
                    {format_fixed2(saw_width), format_fixed2(cut_width)}};
    }
    if (saw_width < kJobTolerance || cut_width < kJobTolerance || pin_width < kJobTolerance ||
        cuts < 1) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text", "Please do not enter numbers less than or equal zero"),
            {}};
    }
    // A saw width tiny against the cut width would need more fill moves than can be counted.
    if (!(fill_ratio(cut_width, saw_width) - 0.001 <= kMostFillMoves)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Saw width %1 is too small for cut width %2: a cut would "
                                      "need more than 2147483646 fill moves"),
                    {format_fixed2(saw_width), format_fixed2(cut_width)}};
    }
    return std::nullopt;
}

Stage walk_stages(std::int64_t stage_counter, std::int32_t w_Counter, std::int32_t cuts) {
    Stage at;
    if (w_Counter < 0 || cuts < 1) return at;
    std::int32_t cut_counter = 0;
    std::int64_t processcounter = 1;  // the move to the start position
    for (;;) {
        // The fill moves of this cut.
        for (std::int32_t fast_counter = 0; fast_counter < w_Counter; ++fast_counter) {
            ++processcounter;
            if (processcounter == stage_counter)
                return {StageKind::fill, cut_counter, fast_counter, processcounter};
        }
        ++cut_counter;
        ++processcounter;
        if (cut_counter < cuts && processcounter == stage_counter)
            return {StageKind::pin, cut_counter, w_Counter, processcounter};
        if (cut_counter == cuts) {
            if (processcounter == stage_counter)
                return {StageKind::end, cut_counter, w_Counter, processcounter};
            return {StageKind::none, cut_counter, w_Counter, processcounter};
        }
        // Stage numbers only grow: a number already passed is not in this job.
        if (processcounter >= stage_counter)
            return {StageKind::none, cut_counter, w_Counter, processcounter};
    }
}

Text moving_title(double distance, std::int64_t pass, std::int64_t passes, std::int64_t cut) {
    return {QT_TRANSLATE_NOOP("kerf::Text", "Moving %1 mm for cutting: %2 of %3 for cut: %4"),
            {format_fixed2(distance), std::to_string(pass), std::to_string(passes),
             std::to_string(cut)}};
}

Text in_position_title(std::int64_t pass, std::int64_t passes, std::int64_t cut) {
    return {QT_TRANSLATE_NOOP("kerf::Text", "In Position for cutting: %1 of %2 for cut: %3"),
            {std::to_string(pass), std::to_string(passes), std::to_string(cut)}};
}

// ---- JobPlan --------------------------------------------------------------------------

namespace {

// The largest step count a target may have: whole numbers up to here are exact doubles.
constexpr double kMostSteps = 9e15;

std::string mm_text(double value) { return format_fixed2(value); }

// The messages about one kind of slot: narrower than the saw (%1 the slot's width, %2 the
// saw's), or needing too many fill moves (%1 the saw's width, %2 the slot's). Whole
// sentences for each kind, so that a translation can word each its own way.
struct SlotMessages {
    const char* narrower;
    const char* too_many;
};

constexpr SlotMessages kBoardASlot{
    QT_TRANSLATE_NOOP(
        "kerf::Text",
        "a slot (cut width + fit/2) would be %1 mm wide, narrower than the saw (%2 mm)"),
    QT_TRANSLATE_NOOP("kerf::Text",
                      "Saw width %1 is too small for a slot (cut width + fit/2) of %2 mm: a slot "
                      "would need more than 2147483646 fill moves")};
constexpr SlotMessages kBoardBSlot{
    QT_TRANSLATE_NOOP("kerf::Text",
                      "Board B's slots (pin width + fit/2) would be %1 mm wide, narrower than the "
                      "saw (%2 mm)"),
    QT_TRANSLATE_NOOP("kerf::Text",
                      "Saw width %1 is too small for Board B's slots (pin width + fit/2) of %2 mm: "
                      "a slot would need more than 2147483646 fill moves")};
constexpr SlotMessages kBoardBEdgeSlot{
    QT_TRANSLATE_NOOP("kerf::Text",
                      "Board B's edge slot would be %1 mm wide, narrower than the saw (%2 mm)"),
    QT_TRANSLATE_NOOP("kerf::Text",
                      "Saw width %1 is too small for Board B's edge slot of %2 mm: a slot would "
                      "need more than 2147483646 fill moves")};

// The message for a slot the saw cannot make, or nothing.
std::optional<Text> reject_slot(const SlotMessages& messages, double width, double saw_width) {
    if (width < saw_width - kJobTolerance)
        return Text{messages.narrower, {mm_text(width), mm_text(saw_width)}};
    if (!(fill_ratio(width, saw_width) - 0.001 <= kMostFillMoves))
        return Text{messages.too_many, {mm_text(saw_width), mm_text(width)}};
    return std::nullopt;
}

}  // namespace

JobInputs mate_of(const JobInputs& inputs) {
    JobInputs mate = inputs;
    mate.board = inputs.board == Board::a ? Board::b : Board::a;
    return mate;
}

double SlotGeometry::kerf(std::int64_t pass, double saw_width) const {
    if (pass <= 0) return left;
    if (pass >= std::int64_t(fill.w_Counter)) return right - saw_width;
    return left + double(pass) * fill.fill_cut;
}

std::int64_t round_steps(double mm, double steps_per_mm) {
    const double steps = mm * steps_per_mm;
    // A tie blurred by the conversion of the units stays a tie.
    const double snapped = std::fabs(steps) < 1e9 ? std::nearbyint(steps * 1e6) / 1e6 : steps;
    return std::llrint(std::nearbyint(snapped));
}

std::optional<Text> JobPlan::rejection(const JobInputs& in) {
    if (auto message = reject_job(in.saw_width, in.cut_width, in.pin_width, in.cuts))
        return message;
    if (!(in.start_x >= 0)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The start position must not be less than zero: board "
                                      "%1 is measured from the reference edge at 0"),
                    {in.board == Board::a ? "A" : "B"}};
    }
    if (!(in.fit >= 0) || !std::isfinite(in.fit))
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The fit must not be less than zero"), {}};
    const double half = in.fit / 2;
    if (in.pin_width - half <= kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A fit of %1 mm leaves no wood for board A's fingers (pin "
                                      "width %2 mm): the fit must stay below twice the pin width"),
                    {mm_text(in.fit), mm_text(in.pin_width)}};
    }
    if (in.cut_width - half <= kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A fit of %1 mm leaves no wood for board B's fingers (cut "
                                      "width %2 mm): the fit must stay below twice the cut width"),
                    {mm_text(in.fit), mm_text(in.cut_width)}};
    }
    if (in.board == Board::a) {
        if (auto message = reject_slot(kBoardASlot, in.cut_width + half, in.saw_width))
            return message;
    } else {
        if (auto message = reject_slot(kBoardBSlot, in.pin_width + half, in.saw_width))
            return message;
        const double edge_finger = in.start_x - in.fit / 4;
        const double edge_slot = in.start_x + in.fit / 4;
        if (edge_finger > kJobTolerance && edge_slot < in.saw_width - kJobTolerance) {
            return Text{
                QT_TRANSLATE_NOOP("kerf::Text",
                                  "Board B's edge slot (start position + fit/4) would be %1 mm "
                                  "wide, narrower than the saw (%2 mm): make the start position 0 "
                                  "or at least %3 mm"),
                {mm_text(edge_slot), mm_text(in.saw_width), mm_text(in.saw_width - in.fit / 4)}};
        }
        if (edge_finger > kJobTolerance) {
            if (auto message = reject_slot(kBoardBEdgeSlot, edge_slot, in.saw_width))
                return message;
        }
    }
    const double length = in.start_x + double(in.cuts) * (in.cut_width + in.pin_width) + in.fit;
    if (!std::isfinite(length)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The joint is too long to be planned: check the widths "
                                      "and the number of cuts"),
                    {}};
    }
    return std::nullopt;
}

std::variant<JobPlan, Text> JobPlan::make(const JobInputs& in, double steps_per_mm) {
    if (auto message = rejection(in)) return *message;
    if (!(steps_per_mm > 0) || !std::isfinite(steps_per_mm)) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text", "The motion settings give no steps per millimetre"),
            {}};
    }
    JobPlan plan(in, steps_per_mm);
    const SlotGeometry last = plan.slot(plan.slot_count() - 1);
    if (!(last.right * steps_per_mm <= kMostSteps)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The joint reaches %1 mm from the start: too far to be "
                                      "counted in motor steps"),
                    {mm_text(last.right)}};
    }
    return plan;
}

JobPlan::JobPlan(const JobInputs& inputs, double steps_per_mm)
    : inputs_(inputs), steps_per_mm_(steps_per_mm) {
    const double half = inputs_.fit / 2;
    const double width = inputs_.board == Board::a ? inputs_.cut_width + half : inputs_.pin_width + half;
    regular_.fill = plan_fill(width, inputs_.saw_width);
    first_ = first_slot();
    // The regular slot's edges come from slot(); only its fill plan is kept.
}

bool JobPlan::has_edge_slot_b() const {
    return inputs_.board == Board::b && inputs_.start_x - inputs_.fit / 4 > kJobTolerance;
}

SlotGeometry JobPlan::first_slot() const {
    const double quarter = inputs_.fit / 4;
    SlotGeometry g;
    if (inputs_.board == Board::a) {
        g.left = inputs_.start_x - quarter;
        g.right = inputs_.start_x + inputs_.cut_width + quarter;
        if (g.left <= kJobTolerance) {
            g.left = 0;
            g.edge = true;
            g.fill = plan_fill(g.right, inputs_.saw_width);
        } else {
            g.fill = regular_.fill;
        }
        return g;
    }
    if (has_edge_slot_b()) {
        g.left = 0;
        g.right = inputs_.start_x + quarter;
        g.edge = true;
        g.fill = plan_fill(g.right, inputs_.saw_width);
        return g;
    }
    g.left = inputs_.start_x + inputs_.cut_width - quarter;
    g.right = inputs_.start_x + inputs_.cut_width + inputs_.pin_width + quarter;
    g.fill = regular_.fill;
    return g;
}

std::int64_t JobPlan::slot_count() const {
    return std::int64_t(inputs_.cuts) + (has_edge_slot_b() ? 1 : 0);
}

SlotGeometry JobPlan::slot(std::int64_t index) const {
    if (index <= 0) return first_;
    const double quarter = inputs_.fit / 4;
    const double pitch = inputs_.cut_width + inputs_.pin_width;
    SlotGeometry g;
    g.fill = regular_.fill;
    if (inputs_.board == Board::a) {
        const double nominal = inputs_.start_x + double(index) * pitch;
        g.left = nominal - quarter;
        g.right = nominal + inputs_.cut_width + quarter;
    } else {
        // Board A's finger after its slot j.
        const std::int64_t j = has_edge_slot_b() ? index - 1 : index;
        const double a_slot = inputs_.start_x + double(j) * pitch;
        g.left = a_slot + inputs_.cut_width - quarter;
        g.right = a_slot + pitch + quarter;
    }
    return g;
}

double JobPlan::board_length() const {
    return inputs_.start_x + double(inputs_.cuts) * (inputs_.cut_width + inputs_.pin_width);
}

std::int64_t JobPlan::target_steps(std::int64_t index, std::int64_t pass) const {
    return round_steps(slot(index).kerf(pass, inputs_.saw_width), steps_per_mm_);
}

SlotReached JobPlan::reached(std::int64_t index) const {
    const SlotGeometry g = slot(index);
    SlotReached r;
    r.left = double(target_steps(index, 0)) / steps_per_mm_;
    r.right = double(target_steps(index, g.passes() - 1)) / steps_per_mm_ + inputs_.saw_width;
    return r;
}

std::int64_t JobPlan::first_stage(std::int64_t index) const {
    if (index <= 0) return 1;
    return 1 + first_.passes() + (index - 1) * regular_.passes();
}

std::int64_t JobPlan::stage_count() const { return first_stage(slot_count()) ; }

PlannedStage JobPlan::stage(std::int64_t number) const {
    PlannedStage s;
    s.number = number;
    s.saw_width = inputs_.saw_width;
    s.slots = slot_count();
    if (number < 1 || number >= stage_count()) {
        s.kind = PlannedStage::Kind::end;
        return s;
    }
    // The slot and pass the stage brings the saw to.
    std::int64_t index = 0;
    std::int64_t pass = number - 1;
    if (pass >= first_.passes()) {
        const std::int64_t after = pass - first_.passes();
        index = 1 + after / regular_.passes();
        pass = after % regular_.passes();
    }
    const SlotGeometry g = slot(index);
    s.slot_index = index;
    s.pass_index = pass;
    s.passes = g.passes();
    s.target_mm = g.kerf(pass, inputs_.saw_width);
    s.at_steps = round_steps(s.target_mm, steps_per_mm_);
    s.at_mm = double(s.at_steps) / steps_per_mm_;
    std::int64_t from = 0;
    if (number > 1) {
        from = pass > 0 ? target_steps(index, pass - 1)
                        : target_steps(index - 1, slot(index - 1).passes() - 1);
    }
    s.steps = s.at_steps - from;
    s.distance_mm = double(s.steps) / steps_per_mm_;

    const std::int64_t cut = index + 1;
    if (number == 1) {
        s.kind = PlannedStage::Kind::start;
        s.slot = CacheSlot::start;
        s.moving_title = {QT_TRANSLATE_NOOP("kerf::Text", "Moving to Start position"), {}};
        s.arrival_title = in_position_title(1, s.passes, 1);
        return s;
    }
    const auto counters = [&](std::int64_t fast_counter, std::int64_t cut_counter, std::int64_t w) {
        return "Fastcounter: " + std::to_string(fast_counter) + ", cutcounter " +
               std::to_string(cut_counter) + ", processcounter: " + std::to_string(number) +
               ", stagecounter: " + std::to_string(number) + ", wcounter: " + std::to_string(w);
    };
    if (pass > 0) {
        s.kind = PlannedStage::Kind::fill;
        s.slot = CacheSlot::fill;
        s.moving_title = moving_title(s.distance_mm, pass + 1, s.passes, cut);
        s.arrival_title = in_position_title(pass + 1, s.passes, cut);
        s.counters_line = counters(pass - 1, index, g.fill.w_Counter);
        return s;
    }
    const std::int64_t w_before = slot(index - 1).fill.w_Counter;
    s.kind = PlannedStage::Kind::pin;
    s.slot = CacheSlot::pin;
    s.moving_title = moving_title(s.distance_mm, 1, s.passes, cut);
    s.arrival_title = in_position_title(1, s.passes, cut);
    s.counters_line = counters(w_before, index, w_before);
    return s;
}

Text stage_in_words(const PlannedStage& stage) {
    if (stage.kind == PlannedStage::Kind::end) return {QT_TRANSLATE_NOOP("kerf::Text", "Done"), {}};
    return {QT_TRANSLATE_NOOP("kerf::Text", "Pass %1 of %2, slot %3 of %4"),
            {std::to_string(stage.pass_index + 1), std::to_string(stage.passes),
             std::to_string(stage.slot_index + 1), std::to_string(stage.slots)}};
}

std::vector<ChartPoint> PlannedStage::points_at_begin(double position) const {
    // A pin move leaves the slot just cut: its far edge at the surface.
    if (kind == Kind::pin) return {{position + saw_width, 100}};
    return {};
}

std::vector<ChartPoint> PlannedStage::points_on_arrival(double position) const {
    switch (kind) {
        case Kind::start:
        case Kind::pin:
            // The near edge of a new slot: down from the surface, the kerf at the bottom.
            return {{position, 100}, {position, 50}, {position + saw_width, 50}};
        case Kind::fill:
            return {{position + saw_width, 50}};
        case Kind::end:
            break;
    }
    return {};
}

}  // namespace kerf
