// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --plan: the moves and slots of a joint job, from the program's own plan.

#include <charconv>
#include <cmath>
#include <string>

#include "job_plan.h"
#include "numbers.h"
#include "tool.h"

namespace kerf::tool {
namespace {

std::string fixed4(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    return text == "-0.0000" ? "0.0000" : text;
}

// A length in the unit, in mm; the fallback (mm) when the option is absent.
double length_option(const Values& values, const std::string& name, LengthUnit unit,
                     double fallback_mm) {
    const auto it = values.find(name);
    if (it == values.end()) return fallback_mm;
    if (const auto value = parse_length(it->second, unit)) return to_mm(*value, unit);
    throw UsageError(name + ": '" + it->second + "' is not a valid length in " + unit_name(unit) +
                     (unit == LengthUnit::inch ? " (a decimal or a fraction: 0.125, 1/8, 1 3/8)"
                                               : " (a decimal number with \".\")"));
}

const char* kind_name(PlannedStage::Kind kind) {
    switch (kind) {
        case PlannedStage::Kind::start: return "start";
        case PlannedStage::Kind::fill: return "fill";
        case PlannedStage::Kind::pin: return "pin";
        case PlannedStage::Kind::end: break;
    }
    return "end";
}

int print_plan(const Values& values, std::ostream& out, std::ostream& err) {
    LengthUnit unit = LengthUnit::mm;
    if (const auto it = values.find("--units"); it != values.end()) {
        const auto parsed = parse_unit(it->second);
        if (!parsed) throw UsageError("--units: '" + it->second + "' is neither mm nor in");
        unit = *parsed;
    }
    JobInputs in;
    in.saw_width = length_option(values, "--saw", unit, 0);
    in.start_x = length_option(values, "--start", unit, 0);
    in.cuts = whole_option(values, "--cuts", 0);
    in.pin_width = length_option(values, "--pin", unit, 0);
    in.cut_width = length_option(values, "--cut", unit, 0);
    in.fit = length_option(values, "--fit", unit, 0);
    in.unit = unit;
    if (const auto it = values.find("--board"); it != values.end()) {
        if (it->second == "a" || it->second == "A") {
            in.board = Board::a;
        } else if (it->second == "b" || it->second == "B") {
            in.board = Board::b;
        } else {
            throw UsageError("--board: '" + it->second + "' is neither a nor b");
        }
    }
    const std::int32_t steps_rev = whole_option(values, "--steps-rev", 5000);
    const double mm_rev = length_option(values, "--mm-rev", unit, 5);
    if (steps_rev < 1) throw UsageError("--steps-rev: the steps per revolution must be 1 or more");
    if (!(mm_rev > 0) || !std::isfinite(mm_rev))
        throw UsageError("--mm-rev: the advance per revolution must be above zero");

    auto made = JobPlan::make(in, double(steps_rev) / mm_rev);
    if (auto* message = std::get_if<Text>(&made)) throw UsageError(message->english());
    const JobPlan& plan = std::get<JobPlan>(made);
    for (const Text& note : plan.notes()) err << "note: " << note.english() << "\n";
    const auto length = [&](double mm) { return fixed4(from_mm(mm, unit)); };
    std::string text;
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        const PlannedStage s = plan.stage(n);
        text = "stage=" + std::to_string(n) + " kind=" + kind_name(s.kind) +
               " steps=" + std::to_string(s.steps) + " at_steps=" + std::to_string(s.at_steps) +
               " at=" + length(s.at_mm) + "\n";
        out << text;
        if (!out) return kExitFileError;
    }
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) {
        const SlotReached slot = plan.reached(i);
        out << "slot=" << i + 1 << " from=" << length(slot.left) << " to=" << length(slot.right)
            << "\n";
        if (!out) return kExitFileError;
    }
    out << std::flush;
    return kExitOk;
}

}  // namespace

Command plan_command() {
    Command plan;
    plan.selector = {"--plan", "", "print the moves and slots of a joint job"};
    plan.options = {
        {"--saw", "W", "saw (kerf) width, in the unit"},
        {"--start", "S", "start position of board A's first slot, in the unit"},
        {"--cuts", "N", "number of board A's slots (whole number)"},
        {"--pin", "P", "pin width: the wood between board A's slots, in the unit"},
        {"--cut", "C", "cut width: board A's slot width, in the unit"},
        {"--board", "a|b", "a: the slots as entered (default); b: the mate, slots\nwhere board A has its fingers"},
        {"--fit", "F", "play between a finger and its slot, in the unit (default 0):\nevery slot is cut F/2 wider, centred"},
        {"--units", "mm|in", "unit of every length, in and out (default mm); inches\ntake fractions too: 0.125, 1/8, 1 3/8, 1-3/8"},
        {"--steps-rev", "N",
         "motor driver steps per revolution of the lead screw\n(whole number, default 5000)"},
        {"--mm-rev", "X", "advance of the lead screw per revolution, in the unit\n(default 5 mm)"},
    };
    plan.required = {"--saw", "--start", "--cuts", "--pin", "--cut"};
    plan.title = "Printing the plan of a joint (--plan)";
    plan.description =
        "  Plans the job as the program does: every stop an absolute target from the job's\n"
        "  origin, rounded to whole steps, every move the difference of two targets. Prints\n"
        "  one line per move, in order:\n"
        "    stage=<n> kind=<start|fill|pin> steps=<steps of the move>\n"
        "    at_steps=<steps from the origin after it> at=<kerf's left edge there, 4 decimals>\n"
        "  then one line per slot of the board, left to right, from the steps reached:\n"
        "    slot=<n> from=<left edge> to=<right edge>\n"
        "  Values the program would refuse are refused with its message, and so is a job\n"
        "  whose mate (the other board) could not be cut. What the plan had to change of\n"
        "  the geometry (a slot wider than the saw by less than half a step, cut in one\n"
        "  pass) is said on standard error as \"note: ...\".\n";
    plan.examples = {
        std::string(kProgram) + " --plan --saw 3.2 --start 0 --cuts 6 --pin 10 --cut 10",
        std::string(kProgram) +
            " --plan --units in --saw 1/8 --start 0 --cuts 4 --pin 1/2 --cut 1/2 --board b --fit 0.008",
    };
    plan.run = print_plan;
    return plan;
}

}  // namespace kerf::tool
