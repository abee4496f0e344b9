// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "ini_store.h"
#include "numbers.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

namespace {

std::string key(const char* name) { return std::string(kJobKeyPrefix) + name; }

// Every key of the group, in the order they are written.
constexpr const char* kNames[] = {"saw_width", "start_x",  "cuts",      "pin_width",
                                  "cut_width", "board",    "fit",       "units",
                                  "steps_rev", "mm_rev",   "slot",      "pass",
                                  "carriage_steps"};

// The keys of a joint designed from the board; absent for a joint of the five fields.
constexpr const char* kDesignNames[] = {"slots", "board_width"};

// "from:width;from:width...": finite, widths above 0.
std::optional<std::vector<SlotSpan>> parse_slots(const std::string& text) {
    std::vector<SlotSpan> spans;
    std::size_t at = 0;
    // Splits at each ';' and needs a ':' in every item, so an empty text, an empty item (as after
    // a trailing ';') or an item without a colon makes the whole list unreadable; "0:5;12:6" gives
    // two spans.
    while (at <= text.size()) {
        // find gives npos past the last item, and the min turns that into the text's end; at then
        // becomes size() + 1 and the loop stops.
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string item = text.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const auto from = parse_decimal(item.substr(0, colon));
        const auto width = parse_decimal(item.substr(colon + 1));
        // A start may be any finite number, negative included; a width that is zero, below zero,
        // infinite or not a number refuses the whole list.
        if (!from || !width || !std::isfinite(*from) || !std::isfinite(*width) || !(*width > 0))
            return std::nullopt;
        spans.push_back({*from, *width});
        at = end + 1;
    }
    if (spans.empty()) return std::nullopt;
    return spans;
}

// A whole number of 64 bits: optional "-", digits, nothing else.
std::optional<std::int64_t> parse_count(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // An empty text, or one opening with '+', is refused before parsing, so only an optional '-'
    // may lead.
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars reports an error when there are no digits or the value is beyond 64 bits, and ptr
    // short of the end means trailing characters, as in "12x" or "3.0"; each of these refuses the
    // text.
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

JobProgress progress_at(const JobPlan& plan, std::int64_t stage, std::int64_t carriage_steps,
                        std::int32_t steps_rev, double mm_rev) {
    // Stage numbers run from 1 to stage_count() - 1, so the plan needs at least two stages for the
    // clamp's bounds to be in order; with 7 stages, stage 9 gives 6 and stage 0 gives 1.
    const std::int64_t last = plan.stage_count() - 1;
    const PlannedStage s = plan.stage(std::clamp<std::int64_t>(stage, 1, last));
    JobProgress progress;
    progress.inputs = plan.inputs();
    progress.steps_rev = steps_rev;
    progress.mm_rev = mm_rev;
    // Slot and pass come from the clamped stage, 0-based as PlannedStage has them, not from the
    // caller's stage number.
    progress.slot = s.slot_index;
    progress.pass = s.pass_index;
    // Kept as given and not checked against the stage's target: a position short of it is how a
    // cut-short move shows when read back.
    progress.carriage_steps = carriage_steps;
    return progress;
}

void store_job_progress(IniStore& store, const JobProgress& p) {
    const JobInputs& in = p.inputs;
    // Lengths and mm_rev go in as decimals in millimetres; the other values go in as text, which
    // read_job_progress parses back key by key.
    store.set_decimal(key("saw_width"), in.saw_width);
    store.set_decimal(key("start_x"), in.start_x);
    store.set_text(key("cuts"), std::to_string(in.cuts));
    store.set_decimal(key("pin_width"), in.pin_width);
    store.set_decimal(key("cut_width"), in.cut_width);
    // The board is stored as the single letter "a" or "b", the only two texts the reader accepts.
    store.set_text(key("board"), in.board == Board::a ? "a" : "b");
    store.set_decimal(key("fit"), in.fit);
    store.set_text(key("units"), unit_name(in.unit));
    store.set_text(key("steps_rev"), std::to_string(p.steps_rev));
    store.set_decimal(key("mm_rev"), p.mm_rev);
    // Slot and pass are written counted from 1 (slot 0 is stored as "1"), and read_job_progress
    // takes the 1 off again.
    store.set_text(key("slot"), std::to_string(p.slot + 1));
    store.set_text(key("pass"), std::to_string(p.pass + 1));
    store.set_text(key("carriage_steps"), std::to_string(p.carriage_steps));
    // A joint designed from the board: its slots as "from:width" pairs, and the board.
    if (in.slots.empty()) {
        // Without design slots, any design keys left from an earlier job are removed, or the
        // reader would join them to this job's fields.
        for (const char* name : kDesignNames) store.remove(key(name));
    } else {
        // Joins the spans with ';' and puts no separator before the first, giving the
        // "from:width;from:width" form that parse_slots reads.
        std::string list;
        for (const SlotSpan& span : in.slots)
            list += (list.empty() ? "" : ";") + format_general(span.from) + ":" +
                    format_general(span.width);
        store.set_text(key("slots"), list);
        // The board width is always written with the slots, which keeps the both-or-neither rule
        // the reader enforces.
        store.set_decimal(key("board_width"), in.board_width);
    }
}

void forget_job_progress(IniStore& store) {
    // Both key lists are removed, so read_job_progress afterwards finds none of kNames and reports
    // no open job.
    for (const char* name : kNames) store.remove(key(name));
    for (const char* name : kDesignNames) store.remove(key(name));
}

StoredJob read_job_progress(const IniStore& store) {
    StoredJob stored;
    bool any = false;
    // Only the thirteen kNames decide whether a job is stored; when none is present, the result
    // has neither progress nor damaged keys, so open() is false.
    for (const char* name : kNames) any = any || store.text(key(name)).has_value();
    if (!any) return stored;

    JobProgress p;
    // Reads one key and hands its text to take; a missing key, or a take that returns false, adds
    // the full key name to damaged. Every key is read even after a failure, so damaged lists them
    // all in reading order.
    const auto read = [&](const char* name, const std::function<bool(const std::string&)>& take) {
        const auto value = store.text(key(name));
        if (!value || !take(*value)) stored.damaged.push_back(key(name));
    };
    // A length: finite; the job's own checks say which values make a joint.
    const auto length = [](double& out) {
        // Each call gives a parser bound to one field of p; the reference stays valid because p
        // outlives every read, and the field is written only when its text parses.
        return [&out](const std::string& text) {
            const auto value = parse_decimal(text);
            if (!value || !std::isfinite(*value)) return false;
            out = *value;
            return true;
        };
    };
    // Lengths are only checked to be finite here; zero or negative widths pass and are left to
    // JobPlan::make in plan_of.
    read("saw_width", length(p.inputs.saw_width));
    read("start_x", length(p.inputs.start_x));
    read("cuts", [&](const std::string& text) {
        const auto value = parse_whole(text);
        // Zero cuts, or a text parse_whole refuses, marks the key damaged.
        if (!value || *value < 1) return false;
        p.inputs.cuts = *value;
        return true;
    });
    read("pin_width", length(p.inputs.pin_width));
    read("cut_width", length(p.inputs.cut_width));
    read("board", [&](const std::string& text) {
        if (text != "a" && text != "b") return false;
        p.inputs.board = text == "a" ? Board::a : Board::b;
        return true;
    });
    read("fit", length(p.inputs.fit));
    read("units", [&](const std::string& text) {
        const auto unit = parse_unit(text);
        if (!unit) return false;
        p.inputs.unit = *unit;
        return true;
    });
    read("steps_rev", [&](const std::string& text) {
        const auto value = parse_whole(text);
        if (!value || *value < 1) return false;
        p.steps_rev = *value;
        return true;
    });
    read("mm_rev", [&](const std::string& text) {
        const auto value = parse_decimal(text);
        // The advancement must be finite and above zero, and the negated comparison also refuses
        // NaN; with steps_rev at least 1, steps_per_mm() is then positive.
        if (!value || !(*value > 0) || !std::isfinite(*value)) return false;
        p.mm_rev = *value;
        return true;
    });
    const auto counted_from_one = [](std::int64_t& out) {
        return [&out](const std::string& text) {
            // Stored counting from 1, so "1" becomes 0; "0" or a negative text is damaged, which
            // means a slot or pass read here is never below 0.
            const auto value = parse_count(text);
            if (!value || *value < 1) return false;
            out = *value - 1;
            return true;
        };
    };
    read("slot", counted_from_one(p.slot));
    read("pass", counted_from_one(p.pass));
    read("carriage_steps", [&](const std::string& text) {
        const auto value = parse_count(text);
        // A position below the origin is damaged; any other 64-bit count is accepted here, and
        // plan_of later judges it against the plan.
        if (!value || *value < 0) return false;
        p.carriage_steps = *value;
        return true;
    });
    // A designed joint: both keys or neither.
    const auto slots = store.text(key("slots"));
    const auto board_width = store.text(key("board_width"));
    // Both design keys are read when either is present: if only one is in the file, read() finds
    // the other missing and marks it damaged.
    if (slots || board_width) {
        read("slots", [&](const std::string& text) {
            auto spans = parse_slots(text);
            if (!spans) return false;
            p.inputs.slots = std::move(*spans);
            return true;
        });
        read("board_width", [&](const std::string& text) {
            const auto value = parse_decimal(text);
            // The board width must be finite and above zero; the slot spans are checked by
            // parse_slots alone.
            if (!value || !std::isfinite(*value) || !(*value > 0)) return false;
            p.inputs.board_width = *value;
            return true;
        });
    }
    // Progress is given only when every key read cleanly; with any damaged key the caller gets the
    // key names and no job.
    if (stored.damaged.empty()) stored.progress = p;
    return stored;
}

Text StoredJob::problem() const {
    // Nothing damaged gives an empty text.
    if (damaged.empty()) return {};
    std::string names;
    // Joins the damaged keys with ", ", for example "job/slot, job/pass", and that list fills %1
    // of the message.
    for (const std::string& name : damaged) names += (names.empty() ? "" : ", ") + name;
    return {QT_TRANSLATE_NOOP("kerf::Text",
                              "The settings file holds an open job that cannot be read (%1): "
                              "it cannot be resumed. The file keeps it as it is."),
            {names}};
}

std::variant<JobPlan, Text> plan_of(const JobProgress& p, std::int32_t steps_rev_now,
                                    double mm_rev_now) {
    // Steps per revolution must match exactly, and the advancement within a relative 1e-9, so a
    // value that came back from decimal text a hair off still matches (a stored 2 allows a
    // difference of 2e-9). Because the test is written as !(<=), a NaN difference counts as a
    // mismatch.
    const double mm_rev_off = std::fabs(mm_rev_now - p.mm_rev);
    if (steps_rev_now != p.steps_rev || !(mm_rev_off <= 1e-9 * std::fabs(p.mm_rev))) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The open job was planned for %1 steps per revolution and "
                                      "a spindle advancement of %2; the Settings tab now says %3 "
                                      "and %4 (\"Step motor driver dipswitch setting (steps/rev.)\", "
                                      "\"Spindle advancement (mm/ rev.)\"). Set them back to resume "
                                      "the job, or start it over."),
                    {std::to_string(p.steps_rev), message_length(p.mm_rev, p.inputs.unit),
                     std::to_string(steps_rev_now), message_length(mm_rev_now, p.inputs.unit)}};
    }
    // Rebuilds the plan from the stored inputs and the stored steps per mm; a refusal from
    // JobPlan::make is returned unchanged.
    auto made = JobPlan::make(p.inputs, p.steps_per_mm());
    if (auto* why = std::get_if<Text>(&made)) return *why;
    const JobPlan& plan = std::get<JobPlan>(made);
    // One pattern serves the three checks below; each copies it and names the offending key as %1.
    const Text outside{QT_TRANSLATE_NOOP("kerf::Text",
                                         "The open job in the settings file is not one this "
                                         "program planned (%1): it cannot be resumed."),
                       {}};
    // Slot and pass must lie inside the rebuilt plan, and the pass is checked against that slot's
    // own pass count.
    if (p.slot < 0 || p.slot >= plan.slot_count())
        return Text{outside.pattern, {key("slot")}};
    if (p.pass < 0 || p.pass >= plan.slot(p.slot).passes())
        return Text{outside.pattern, {key("pass")}};
    // The carriage stands at the pass, or on the way there: from the pass before, or from
    // further back when the job went on at a later pass than the next.
    const std::int64_t stage = plan.first_stage(p.slot) + p.pass;
    const std::int64_t to = plan.stage(stage).at_steps;
    const std::int64_t from = 0;
    // The carriage must lie between the origin (0) and the pass's target, both ends included, on
    // whichever side the target lies: a target of 1200 allows 0 to 1200, and a target of -300
    // allows -300 to 0.
    if (p.carriage_steps < std::min(from, to) || p.carriage_steps > std::max(from, to))
        return Text{outside.pattern, {key("carriage_steps")}};
    return plan;
}

ResumeChoices resume_choices(const JobPlan& plan, const JobProgress& p) {
    ResumeChoices choices;
    choices.last = plan.stage_count() - 1;
    // Slot and pass must lie inside the plan, as plan_of checks; the stage number is computed the
    // same way there.
    const std::int64_t stage = plan.first_stage(p.slot) + p.pass;
    // The last pass the carriage reached: this one, or (a move cut short) the one before.
    const std::int64_t reached =
        p.carriage_steps == plan.stage(stage).at_steps ? stage : stage - 1;
    // Repeat is offered only where the carriage stands exactly at a reached target. Stored stage 6
    // with target 1200 and the carriage at 1200 gives repeat 6 and next 7; the carriage at 900,
    // with stage 5's target at 800, gives no repeat and next 6.
    if (reached >= 1 && p.carriage_steps == plan.stage(reached).at_steps) choices.repeat = reached;
    // When the reached stage is the last one, next stays empty and finished() is true.
    if (reached + 1 <= choices.last) choices.next = reached + 1;
    return choices;
}

std::variant<ResumeMove, Text> resume_move(const JobPlan& plan, const JobProgress& p,
                                           std::int64_t stage) {
    const std::int64_t last = plan.stage_count() - 1;
    // Stages outside 1 to last are refused, and the message gives last as the job's number of
    // passes.
    if (stage < 1 || stage > last) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The job has no pass %1: it has %2 passes in all."),
                    {std::to_string(stage), std::to_string(last)}};
    }
    const PlannedStage s = plan.stage(stage);
    ResumeMove move;
    move.stage = stage;
    move.slot = s.slot_index;
    move.pass = s.pass_index;
    // Steps forward from where the carriage stands: a target of 1200 with the carriage at 900
    // gives 300 steps, which at 200 steps per mm is 1.5 mm.
    move.steps = s.at_steps - p.carriage_steps;
    move.distance_mm = double(move.steps) / plan.steps_per_mm();
    // A target behind the carriage is refused; the message gives the negated distance and shows
    // slot and pass counted from 1. Zero steps is allowed and means the carriage already stands
    // there.
    if (move.steps < 0) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Pass %1 of slot %2 lies %3 behind the carriage: the job "
                                      "only goes on forward, at the pass the carriage stands at "
                                      "or a later one."),
                    {std::to_string(s.pass_index + 1), std::to_string(s.slot_index + 1),
                     message_length(-move.distance_mm, plan.inputs().unit)}};
    }
    return move;
}

}  // namespace kerf
