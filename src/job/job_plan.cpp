// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "numbers.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

std::string message_length(double mm, LengthUnit unit) {
    const double value = from_mm(mm, unit);
    const std::string name = unit_name(unit);
    if (!std::isfinite(value)) return format_general(value) + " " + name;
    if (std::fabs(value) >= 1e9) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, 3);
        return std::string(buffer, end.ptr) + " " + name;
    }
    const int least = unit == LengthUnit::inch ? 3 : 2;
    const int most = least + 2;
    // As many decimals as the value needs, within least .. most.
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, most);
    std::string text(buffer, end.ptr);
    const std::size_t point = text.find('.');
    while (text.size() > point + 1 + std::size_t(least) && text.back() == '0') text.pop_back();
    if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text + " " + name;
}

std::string length_at_least(double mm, LengthUnit unit) {
    const double value = from_mm(mm, unit);
    if (!std::isfinite(value) || std::fabs(value) >= 1e9) return message_length(mm, unit);
    const double unit_of_last = unit == LengthUnit::inch ? 1e5 : 1e4;
    // A value a hair above a whole last decimal (from the arithmetic) is that decimal.
    const double up = std::ceil(value * unit_of_last - 1e-6) / unit_of_last;
    return message_length(to_mm(up, unit), unit);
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

Text moving_title(double distance) {
    return {QT_TRANSLATE_NOOP("kerf::Text", "Moving %1 mm"), {format_fixed2(distance)}};
}

Text in_position_title() { return {QT_TRANSLATE_NOOP("kerf::Text", "In position"), {}}; }

// ---- JobPlan --------------------------------------------------------------------------

namespace {

// The largest step count a target may have: whole numbers up to here are exact doubles.
constexpr double kMostSteps = 9e15;
// The most fill moves a slot may have: the counters and titles stay within 32 bits.
constexpr std::int64_t kMostFillMoves = std::numeric_limits<std::int32_t>::max() - 1;

const char* board_name(Board board) { return board == Board::a ? "A" : "B"; }

// A whole number of steps from mm: the value snapped to a millionth of a step, so that the
// same length typed in inches and in mm gives the same steps.
double snapped_steps(double mm, double steps_per_mm) {
    const double steps = mm * steps_per_mm;
    return std::fabs(steps) < 1e9 ? std::nearbyint(steps * 1e6) / 1e6 : steps;
}

}  // namespace

std::optional<Text> check_steps_per_mm(double steps_per_mm) {
    if (steps_per_mm >= kLeastStepsPerMm) return std::nullopt;
    return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                  "The motion settings give %1 steps per millimetre: one step "
                                  "would move the carriage more than 1 mm. Check \"Spindle "
                                  "advancement (mm/ rev.)\" and the steps per revolution."),
                {format_general(steps_per_mm)}};
}

JobInputs mate_of(const JobInputs& inputs) {
    JobInputs mate = inputs;
    mate.board = inputs.board == Board::a ? Board::b : Board::a;
    return mate;
}

double SlotGeometry::kerf(std::int64_t pass, double saw_width) const {
    if (pass <= 0) return left;
    if (pass >= std::int64_t(fill.w_Counter)) return right - saw_width;
    return left + double(pass) * (right - saw_width - left) / double(fill.w_Counter);
}

// Products of two step counts need more than 64 bits.
__extension__ typedef __int128 Wide;

std::int64_t SlotGeometry::target(std::int64_t pass) const {
    const std::int64_t w = fill.w_Counter;
    if (pass <= 0 || w == 0) return first_steps;
    if (pass >= w) return last_steps;
    // first + pass * distance / w, halves up, in exact whole numbers.
    const Wide distance = last_steps - first_steps;
    const Wide scaled = 2 * Wide(pass) * distance + w;
    Wide share = scaled / (2 * Wide(w));
    if (scaled % (2 * Wide(w)) < 0) --share;  // floor for a negative distance
    return first_steps + std::int64_t(share);
}

std::int64_t round_steps(double mm, double steps_per_mm) {
    return std::llrint(std::floor(snapped_steps(mm, steps_per_mm) + 0.5));
}

std::int64_t ceil_steps(double mm, double steps_per_mm) {
    return std::llrint(std::ceil(snapped_steps(mm, steps_per_mm)));
}

std::vector<SlotSpan> designed_slots(const JobInputs& in) {
    if (!in.slots.empty()) return in.slots;
    return classic_slots({in.start_x, in.cuts, in.pin_width, in.cut_width});
}

double designed_board_width(const JobInputs& in) {
    if (!in.slots.empty()) return in.board_width;
    return classic_board_width({in.start_x, in.cuts, in.pin_width, in.cut_width});
}

JobInputs inputs_of_layout(const Layout& layout, double saw_width, double fit, Board board,
                           LengthUnit unit) {
    JobInputs in;
    in.saw_width = saw_width;
    in.fit = fit;
    in.board = board;
    in.unit = unit;
    if (layout.classic) {
        in.start_x = layout.classic->start_x;
        in.cuts = layout.classic->cuts;
        in.pin_width = layout.classic->pin_width;
        in.cut_width = layout.classic->cut_width;
    }
    if (!layout.classic_exact) {
        in.slots = layout.slots;
        in.board_width = layout.board_width;
    }
    return in;
}

namespace {

// The refusal of a joint given as a slot list.
std::optional<Text> slot_list_rejection(const JobInputs& in) {
    const auto len = [&](double mm) { return message_length(mm, in.unit); };
    if (!(in.saw_width >= kJobTolerance)) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text", "Please do not enter numbers less than or equal zero"),
            {}};
    }
    if (!(in.fit >= 0) || !std::isfinite(in.fit))
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The fit must not be less than zero"), {}};
    if (auto message = check_slot_list(in.slots, in.board_width, len)) return message;
    return check_saw(in.slots, in.board_width, in.saw_width, in.fit, len);
}

}  // namespace

std::optional<Text> JobPlan::rejection(const JobInputs& in) {
    if (!in.slots.empty()) return slot_list_rejection(in);
    const auto len = [&](double mm) { return message_length(mm, in.unit); };
    // The fit counts only once it is a valid one; a bad fit has its own message below.
    const double fit = in.fit > 0 && std::isfinite(in.fit) ? in.fit : 0;
    if (in.saw_width > in.cut_width + fit / 2 + kJobTolerance) {
        if (fit == 0) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "Saw width %1 is bigger than cut width %2: board A's "
                                          "slots cannot be cut"),
                        {len(in.saw_width), len(in.cut_width)}};
        }
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Board A's slots (cut width + fit/2) would be %1 wide, "
                                      "narrower than the saw (%2)"),
                    {len(in.cut_width + fit / 2), len(in.saw_width)}};
    }
    if (!(in.saw_width >= kJobTolerance) || !(in.cut_width >= kJobTolerance) ||
        !(in.pin_width >= kJobTolerance) || in.cuts < 1) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text", "Please do not enter numbers less than or equal zero"),
            {}};
    }
    if (in.cuts > kMostCuts) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Number of cuts %1: a board holds at most %2 slots here. "
                                      "Enter at most %2 cuts, or cut the joint in parts."),
                    {std::to_string(in.cuts), std::to_string(kMostCuts)}};
    }
    if (!(in.start_x >= 0)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The start position must not be less than zero: board "
                                      "%1 is measured from the reference edge at 0"),
                    {board_name(in.board)}};
    }
    if (!(in.fit >= 0) || !std::isfinite(in.fit))
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The fit must not be less than zero"), {}};
    const double half = in.fit / 2;
    const double quarter = in.fit / 4;
    if (in.pin_width - half <= kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A fit of %1 leaves no wood for board A's fingers (pin "
                                      "width %2): the fit must stay below twice the pin width"),
                    {len(in.fit), len(in.pin_width)}};
    }
    if (in.cut_width - half <= kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A fit of %1 leaves no wood for board B's fingers (cut "
                                      "width %2): the fit must stay below twice the cut width"),
                    {len(in.fit), len(in.cut_width)}};
    }
    const double length = in.start_x + double(in.cuts) * (in.cut_width + in.pin_width) + in.fit;
    if (!std::isfinite(length)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The joint is too long to be planned: check the widths "
                                      "and the number of cuts"),
                    {}};
    }
    // Both boards: the mate of the board cut now must be possible too.
    // Board A's first slot may be open on the edge and narrower than the saw (a start
    // within a quarter of the fit): one pass cuts it, a little wider, into the play of its
    // finger. Board B's slots must take the saw.
    if (in.pin_width + half < in.saw_width - kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Board B's slots (pin width + fit/2) would be %1 wide, "
                                      "narrower than the saw (%2): make the pin width at least %3"),
                    {len(in.pin_width + half), len(in.saw_width),
                     length_at_least(in.saw_width - half, in.unit)}};
    }
    const double edge_finger = in.start_x - quarter;
    const double edge_slot = in.start_x + quarter;
    if (edge_finger > kJobTolerance && edge_slot < in.saw_width - kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Board B's edge slot (start position + fit/4) would be %1 "
                                      "wide, narrower than the saw (%2): make the start position "
                                      "0 or at least %3"),
                    {len(edge_slot), len(in.saw_width),
                     length_at_least(in.saw_width - quarter, in.unit)}};
    }
    return std::nullopt;
}

std::variant<JobPlan, Text> JobPlan::make(const JobInputs& in, double steps_per_mm,
                                          std::optional<double> travel_mm) {
    if (auto message = rejection(in)) return *message;
    if (!(steps_per_mm > 0) || !std::isfinite(steps_per_mm)) {
        return Text{
            QT_TRANSLATE_NOOP("kerf::Text", "The motion settings give no steps per millimetre"),
            {}};
    }
    if (auto message = check_steps_per_mm(steps_per_mm)) return *message;
    const auto len = [&](double mm) { return message_length(mm, in.unit); };
    // Every advance within a slot is at most the saw's width in whole steps: a saw of less
    // than one step cannot be moved on by a pass at all.
    const double saw_steps = std::floor(snapped_steps(in.saw_width, steps_per_mm));
    if (!(saw_steps >= 1)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Saw width %1 is less than one motor step (%2): the carriage "
                                      "cannot move the saw on by its width. Check the saw width "
                                      "and the motion settings."),
                    {len(in.saw_width), len(1 / steps_per_mm)}};
    }
    const double far = designed_board_width(in) + in.fit;
    if (!(far * steps_per_mm <= kMostSteps)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The joint reaches %1 from the start: too far to be "
                                      "counted in motor steps"),
                    {len(far)}};
    }
    JobPlan plan(in, steps_per_mm);
    if (plan.most_passes_ - 1 > kMostFillMoves) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Saw width %1 is too small for the slots: a slot would need "
                                      "more than 2147483646 fill moves"),
                    {len(in.saw_width)}};
    }
    if (travel_mm && plan.reach_mm() + in.saw_width > *travel_mm + kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Board %1 needs %2 of carriage travel from the start of the "
                                      "job, and the carriage travels %3 (Settings tab). Use fewer "
                                      "cuts, or check the carriage travel."),
                    {board_name(in.board), len(plan.reach_mm() + in.saw_width), len(*travel_mm)}};
    }
    return plan;
}

JobPlan::JobPlan(const JobInputs& inputs, double steps_per_mm)
    : inputs_(inputs),
      steps_per_mm_(steps_per_mm),
      designed_(designed_slots(inputs)),
      board_width_(designed_board_width(inputs)) {
    saw_steps_ = std::llrint(std::floor(snapped_steps(inputs_.saw_width, steps_per_mm_)));
    slots_ = geometry();
    first_stage_.reserve(slots_.size() + 1);
    std::int64_t stage = 1;
    bool merged = false;
    for (SlotGeometry& g : slots_) {
        g.first_steps = g.edge ? 0 : round_steps(g.left, steps_per_mm_);
        g.last_steps = round_steps(g.right - inputs_.saw_width, steps_per_mm_);
        if (g.runs_off) {
            // A slot open on the board's far end: no flake may stay there.
            g.last_steps = std::max(g.last_steps,
                                    ceil_steps(board_width_ - inputs_.saw_width, steps_per_mm_));
        }
        // A slot as wide as the saw within half a step: one pass (a second one would saw
        // the same place again). An edge slot narrower than the saw is one pass at 0.
        if (g.last_steps <= g.first_steps) {
            if (g.right - g.left > inputs_.saw_width + kJobTolerance) merged = true;
            if (g.edge && g.right < inputs_.saw_width - kJobTolerance) {
                notes_.push_back(Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                        "The first slot, open on the board's edge, "
                                                        "is narrower than the saw: one pass cuts it "
                                                        "%1 wide instead of %2."),
                                      {message_length(inputs_.saw_width, inputs_.unit),
                                       message_length(g.right, inputs_.unit)}});
            }
            g.last_steps = g.first_steps;
        }
        const std::int64_t distance = g.last_steps - g.first_steps;
        const std::int64_t moves = (distance + saw_steps_ - 1) / saw_steps_;
        g.fill.w_Counter = std::int32_t(std::min<std::int64_t>(moves, kMostFillMoves + 1));
        g.fill.fill_cut = moves == 0 ? 0.0 : double(distance) / double(moves) / steps_per_mm_;
        most_passes_ = std::max(most_passes_, moves + 1);
        first_stage_.push_back(stage);
        stage += moves + 1;
    }
    first_stage_.push_back(stage);
    if (merged) {
        notes_.push_back(Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                "A slot is wider than the saw by less than half a "
                                                "motor step: it is cut in one pass."),
                              {}});
    }
}

std::vector<SlotGeometry> JobPlan::geometry() const {
    const double quarter = inputs_.fit / 4;
    const std::vector<SlotSpan>& a = designed_;
    std::vector<SlotGeometry> out;
    if (a.empty()) return out;
    // Board A's first slot is open on the reference edge when the fit reaches the edge,
    // its last on the far end when it reaches the board's end.
    const bool a_open = a.front().from - quarter <= kJobTolerance;
    const bool a_open_far = a.back().to() >= board_width_ - kJobTolerance;
    if (inputs_.board == Board::a) {
        out.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SlotGeometry g;
            g.left = a[i].from - quarter;
            g.right = a[i].to() + quarter;
            if (i == 0 && a_open) {
                g.left = 0;
                g.edge = true;
            }
            g.runs_off = i + 1 == a.size() && a_open_far;
            out.push_back(g);
        }
        return out;
    }
    // Board B: where board A has its fingers.
    out.reserve(a.size() + 1);
    if (!a_open) {
        SlotGeometry g;
        g.left = 0;
        g.right = a.front().from + quarter;
        g.edge = true;
        out.push_back(g);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool last = i + 1 == a.size();
        if (last && a_open_far) break;
        SlotGeometry g;
        g.left = a[i].to() - quarter;
        g.right = (last ? board_width_ : a[i + 1].from) + quarter;
        g.runs_off = last;
        out.push_back(g);
    }
    return out;
}

std::int64_t JobPlan::slot_count() const { return std::int64_t(slots_.size()); }

SlotGeometry JobPlan::slot(std::int64_t index) const {
    if (slots_.empty()) return {};
    return slots_[std::size_t(std::clamp<std::int64_t>(index, 0, slot_count() - 1))];
}

double JobPlan::reach_mm() const {
    if (slots_.empty()) return 0;
    return double(slots_.back().last_steps) / steps_per_mm_;
}

std::int64_t JobPlan::target_steps(std::int64_t index, std::int64_t pass) const {
    return slot(index).target(pass);
}

SlotReached JobPlan::reached(std::int64_t index) const {
    const SlotGeometry& g = slots_[std::size_t(index)];
    SlotReached r;
    r.left = double(g.first_steps) / steps_per_mm_;
    r.right = double(g.last_steps) / steps_per_mm_ + inputs_.saw_width;
    return r;
}

std::int64_t JobPlan::first_stage(std::int64_t index) const {
    if (index <= 0) return 1;
    return first_stage_[std::size_t(std::min<std::int64_t>(index, slot_count()))];
}

std::int64_t JobPlan::stage_count() const { return first_stage_.back(); }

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
    const auto after = std::upper_bound(first_stage_.begin(), first_stage_.end(), number);
    const std::int64_t index = std::int64_t(after - first_stage_.begin()) - 1;
    const std::int64_t pass = number - first_stage_[std::size_t(index)];
    const SlotGeometry& g = slots_[std::size_t(index)];
    s.slot_index = index;
    s.pass_index = pass;
    s.passes = g.passes();
    s.target_mm = g.kerf(pass, inputs_.saw_width);
    s.at_steps = g.target(pass);
    s.at_mm = double(s.at_steps) / steps_per_mm_;
    std::int64_t from = 0;
    if (number > 1) {
        from = pass > 0 ? g.target(pass - 1) : slots_[std::size_t(index - 1)].last_steps;
    }
    s.steps = s.at_steps - from;
    s.distance_mm = double(s.steps) / steps_per_mm_;

    if (number == 1) {
        s.kind = PlannedStage::Kind::start;
        s.slot = CacheSlot::start;
        s.moving_title = {QT_TRANSLATE_NOOP("kerf::Text", "Moving to Start position"), {}};
        s.arrival_title = in_position_title();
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
        s.moving_title = moving_title(s.distance_mm);
        s.arrival_title = in_position_title();
        s.counters_line = counters(pass - 1, index, g.fill.w_Counter);
        return s;
    }
    const std::int64_t w_before = slots_[std::size_t(index - 1)].fill.w_Counter;
    s.kind = PlannedStage::Kind::pin;
    s.slot = CacheSlot::pin;
    s.moving_title = moving_title(s.distance_mm);
    s.arrival_title = in_position_title();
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
