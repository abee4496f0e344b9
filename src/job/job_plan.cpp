// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_plan.h"

#include <cmath>
#include <limits>

#include "numbers.h"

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

std::optional<std::string> reject_job(double saw_width, double cut_width, double pin_width,
                                      std::int32_t cuts) {
    if (saw_width > cut_width + kJobTolerance) {
        return "Saw width " + format_fixed2(saw_width) + " is bigger than cut width " +
               format_fixed2(cut_width);
    }
    if (saw_width < kJobTolerance || cut_width < kJobTolerance || pin_width < kJobTolerance ||
        cuts < 1) {
        return std::string("Please do not enter numbers less than or equal zero");
    }
    // A saw width tiny against the cut width would need more fill moves than can be counted.
    if (!(fill_ratio(cut_width, saw_width) - 0.001 <= kMostFillMoves)) {
        return "Saw width " + format_fixed2(saw_width) + " is too small for cut width " +
               format_fixed2(cut_width) + ": a cut would need more than 2147483646 fill moves";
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

std::string moving_title(double distance, std::int64_t pass, std::int64_t passes,
                         std::int64_t cut) {
    return "Moving " + format_fixed2(distance) + " mm for cutting: " + std::to_string(pass) +
           " of " + std::to_string(passes) + " for cut: " + std::to_string(cut);
}

std::string in_position_title(std::int64_t pass, std::int64_t passes, std::int64_t cut) {
    return "In Position for cutting: " + std::to_string(pass) + " of " + std::to_string(passes) +
           " for cut: " + std::to_string(cut);
}

// ---- JobPlan --------------------------------------------------------------------------

std::optional<std::string> JobPlan::rejection(const JobInputs& in) {
    return reject_job(in.saw_width, in.cut_width, in.pin_width, in.cuts);
}

std::variant<JobPlan, std::string> JobPlan::make(const JobInputs& in) {
    if (auto message = rejection(in)) return *message;
    return JobPlan(in, plan_fill(in.cut_width, in.saw_width));
}

std::int64_t JobPlan::stage_count() const {
    return std::int64_t(inputs_.cuts) * (std::int64_t(fill_.w_Counter) + 1) + 1;
}

PlannedStage JobPlan::stage(std::int64_t number) const {
    PlannedStage s;
    s.number = number;
    s.saw_width = inputs_.saw_width;
    const std::int64_t passes = std::int64_t(fill_.w_Counter) + 1;
    if (number == 1) {
        s.kind = PlannedStage::Kind::start;
        s.slot = CacheSlot::start;
        s.distance_mm = inputs_.start_x;
        s.moving_title = "Moving to Start position";
        s.arrival_title = in_position_title(1, passes, 1);
        return s;
    }
    const Stage at = walk_stages(number, fill_.w_Counter, inputs_.cuts);
    const auto counters = [&] {
        return "Fastcounter: " + std::to_string(at.fast_counter) + ", cutcounter " +
               std::to_string(at.cut_counter) + ", processcounter: " +
               std::to_string(at.processcounter) + ", stagecounter: " + std::to_string(number) +
               ", wcounter: " + std::to_string(fill_.w_Counter);
    };
    switch (at.kind) {
        case StageKind::fill: {
            const std::int64_t pass = std::int64_t(at.fast_counter) + 2;
            const std::int64_t cut = std::int64_t(at.cut_counter) + 1;
            s.kind = PlannedStage::Kind::fill;
            s.slot = CacheSlot::fill;
            s.distance_mm = fill_.fill_cut;
            s.moving_title = moving_title(fill_.fill_cut, pass, passes, cut);
            s.arrival_title = in_position_title(pass, passes, cut);
            s.counters_line = counters();
            return s;
        }
        case StageKind::pin: {
            const std::int64_t cut = std::int64_t(at.cut_counter) + 1;
            s.kind = PlannedStage::Kind::pin;
            s.slot = CacheSlot::pin;
            s.distance_mm = inputs_.pin_width + inputs_.saw_width;
            s.moving_title = moving_title(s.distance_mm, 1, passes, cut);
            s.arrival_title = in_position_title(1, passes, cut);
            s.counters_line = counters();
            return s;
        }
        case StageKind::end:
        case StageKind::none:
            break;
    }
    s.kind = PlannedStage::Kind::end;
    return s;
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
