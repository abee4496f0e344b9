// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --plan: the moves and slots of a joint job, from the program's own plan.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "job_plan.h"
#include "joint_design.h"
#include "joint_layout.h"
#include "numbers.h"
#include "player_commands.h"
#include "regular_file.h"
#include "tool.h"

namespace kerf::tool {
namespace {

// Formats with exactly four decimals, such as 1.5 giving "1.5000". A small negative value like
// -0.00003 rounds to "-0.0000", which is replaced so zero never prints with a sign. The 400-byte
// buffer holds any finite double in fixed notation, since the largest has 309 integer digits plus
// sign, point and four decimals.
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
    // An absent option gives the fallback, already in mm, unchanged. A present one is parsed in
    // the chosen unit and converted by to_mm. The error hint depends on the unit: inches also take
    // fractions, mm only a decimal with a point.
    const auto it = values.find(name);
    if (it == values.end()) return fallback_mm;
    if (const auto value = parse_length(it->second, unit)) return to_mm(*value, unit);
    throw UsageError(name + ": '" + it->second + "' is not a valid length in " + unit_name(unit) +
                     (unit == LengthUnit::inch ? " (a decimal or a fraction: 0.125, 1/8, 1 3/8)"
                                               : " (a decimal number with \".\")"));
}

// The end kind breaks out to the return after the switch, so every path returns a name, even a
// value outside the listed kinds.
const char* kind_name(PlannedStage::Kind kind) {
    switch (kind) {
        case PlannedStage::Kind::start: return "start";
        case PlannedStage::Kind::fill: return "fill";
        case PlannedStage::Kind::pin: return "pin";
        case PlannedStage::Kind::end: break;
    }
    return "end";
}

// A free list of slots: one slot a line, "FROM WIDTH" in the unit; blank lines and lines
// from "#" on are skipped.
std::vector<SlotSpan> read_slot_list(const std::string& path, LengthUnit unit) {
    // An empty path is refused before any file is opened.
    if (path.empty()) throw UsageError("--slots: the file name is empty");
    RegularFile file(path);
    std::string data;
    constexpr std::size_t kMostBytes = 1 << 20;
    // Asking for one byte more than the limit lets the next line tell a file of exactly 1 MiB (1
    // << 20 = 1048576 bytes), which is accepted, from a larger one, which is refused rather than
    // read in part.
    if (!file.ok() || !file.read_all(data, kMostBytes + 1)) throw FileError(file.problem().english());
    if (data.size() > kMostBytes) throw FileError(path + ": is too large for a list of slots");
    std::vector<SlotSpan> slots;
    std::istringstream lines(data);
    // Every physical line is counted, blank and comment lines too, so an error names the line as
    // it stands in the file.
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Everything from the first "#" is dropped, so a line that holds only a comment becomes
        // blank.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        // An inch value may be "1 3/8": a whole number and a fraction, two words.
        std::vector<std::string> lengths;
        // Two words are joined only when the second has a "/", the first has neither "/" nor ".",
        // and parse_length accepts the pair in the unit. Example in inches: "1 3/8 1/8" gives the
        // fields "1", "3/8", "1/8". "1 3/8" is joined and "1/8" stays alone, which leaves two
        // lengths. "0.5 3/8" is not joined because of the ".".
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i + 1 < fields.size() && fields[i + 1].find('/') != std::string::npos &&
                fields[i].find('/') == std::string::npos && fields[i].find('.') == std::string::npos &&
                parse_length(fields[i] + " " + fields[i + 1], unit)) {
                lengths.push_back(fields[i] + " " + fields[i + 1]);
                ++i;
            } else {
                lengths.push_back(fields[i]);
            }
        }
        // A blank or comment-only line has no fields and is skipped without error.
        if (lengths.empty()) continue;
        // Any count other than two leaves both values empty, so "10" or "10 5 2" is refused below
        // with its line number, as is a word that is not a length.
        const auto from = lengths.size() == 2 ? parse_length(lengths[0], unit) : std::nullopt;
        const auto width = lengths.size() == 2 ? parse_length(lengths[1], unit) : std::nullopt;
        if (!from || !width) {
            throw UsageError("--slots: " + path + " line " + std::to_string(number) +
                             ": give a slot as FROM WIDTH, two lengths in " + unit_name(unit));
        }
        // Slots are kept in file order and converted to mm; an empty or comment-only file gives an
        // empty list.
        slots.push_back({to_mm(*from, unit), to_mm(*width, unit)});
    }
    return slots;
}

// The options of each way of giving the joint.
const char* const kFieldOptions[] = {"--start", "--cuts", "--pin", "--cut"};
// These two lists are the competing ways to give a joint; the checks in joint_inputs use them to
// refuse mixtures.
const char* const kLayoutOptions[] = {"--board-width", "--fingers", "--finger", "--edges", "--slots"};

// For each option of the first list that is present, the first option of the second list also
// present causes an error. Both lists are scanned in array order, so --start with --fingers gives
// "--start cannot be used with --fingers".
void refuse_together(const Values& values, const char* const* first, std::size_t first_count,
                     const char* const* second, std::size_t second_count) {
    for (std::size_t i = 0; i < first_count; ++i) {
        if (!values.count(first[i])) continue;
        for (std::size_t j = 0; j < second_count; ++j) {
            if (values.count(second[j]))
                throw UsageError(std::string(first[i]) + " cannot be used with " + second[j]);
        }
    }
}

// The joint of the command line: the five fields, a layout from the board, a free list
// or a joint file.
JobInputs joint_inputs(const Values& values, LengthUnit& unit) {
    // The unit is an out parameter. The caller's default (mm in print_plan) holds unless --units
    // is given or, without --units, a joint file gives its own. print_plan then reads --mm-rev and
    // prints lengths in that same unit.
    const bool unit_given = values.count("--units") > 0;
    if (unit_given) {
        const auto parsed = parse_unit(values.at("--units"));
        if (!parsed) throw UsageError("--units: '" + values.at("--units") + "' is neither mm nor in");
        unit = *parsed;
    }
    // Board a is the default, and the letter is accepted in either case.
    Board board = Board::a;
    if (const auto it = values.find("--board"); it != values.end()) {
        if (it->second == "a" || it->second == "A") {
            board = Board::a;
        } else if (it->second == "b" || it->second == "B") {
            board = Board::b;
        } else {
            throw UsageError("--board: '" + it->second + "' is neither a nor b");
        }
    }
    // A joint file is the whole joint: its layout, spacing and fit.
    const char* const joint[] = {"--joint"};
    // All conflicts are checked before any file is read. --joint excludes the field options, the
    // layout options and --fit. Then the field options exclude the layout options.
    const char* const fit_option[] = {"--fit"};
    refuse_together(values, joint, 1, kFieldOptions, std::size(kFieldOptions));
    refuse_together(values, joint, 1, kLayoutOptions, std::size(kLayoutOptions));
    refuse_together(values, joint, 1, fit_option, 1);
    refuse_together(values, kFieldOptions, std::size(kFieldOptions), kLayoutOptions,
                    std::size(kLayoutOptions));
    // The joint file supplies everything but may lack a saw. --saw, when given, overrides the
    // stored saw width, in the chosen unit.
    if (values.count("--joint")) {
        const std::string& path = values.at("--joint");
        if (path.empty()) throw UsageError("--joint: the file name is empty");
        JointDesign design;
        if (auto problem = read_joint_through_module(path, design)) throw FileError(*problem);
        if (!unit_given) unit = design.unit;
        const double saw = values.count("--saw") ? length_option(values, "--saw", unit, 0)
                                                 : design.saw_width;
        // The negated comparison also refuses NaN, as well as a zero saw width when neither the
        // file nor the command line gives one.
        if (!(saw > 0)) throw UsageError("--saw W is missing: the joint keeps no saw width");
        // The chosen unit is written into the design before job_inputs, so an --units override
        // reaches it too.
        design.unit = unit;
        auto made = job_inputs(design, board, saw);
        // job_inputs returns either a refusal text or the inputs; a refusal becomes a usage error
        // carrying its English message.
        if (auto* refusal = std::get_if<Text>(&made)) throw UsageError(refusal->english());
        return std::get<JobInputs>(made);
    }
    // Outside a joint file, --saw is required and --fit defaults to 0.
    if (!values.count("--saw")) throw UsageError("--saw W is missing");
    const double saw = length_option(values, "--saw", unit, 0);
    const double fit = length_option(values, "--fit", unit, 0);
    // Any one layout option switches to laying the joint out from the board; otherwise all four
    // field options are required.
    const bool layout = std::any_of(std::begin(kLayoutOptions), std::end(kLayoutOptions),
                                    [&](const char* name) { return values.count(name) > 0; });
    if (!layout) {
        // These names pair by index with kFieldOptions, giving messages like "--cuts N is
        // missing".
        const char* const value_names[] = {"S", "N", "P", "C"};
        for (std::size_t i = 0; i < std::size(kFieldOptions); ++i) {
            if (!values.count(kFieldOptions[i])) {
                throw UsageError(std::string(kFieldOptions[i]) + " " + value_names[i] +
                                 " is missing (or give the board: --board-width)");
            }
        }
        // The fields go in as given; --cuts is read as a whole number.
        JobInputs in;
        in.saw_width = saw;
        in.start_x = length_option(values, "--start", unit, 0);
        in.cuts = whole_option(values, "--cuts", 0);
        in.pin_width = length_option(values, "--pin", unit, 0);
        in.cut_width = length_option(values, "--cut", unit, 0);
        in.fit = fit;
        in.board = board;
        in.unit = unit;
        return in;
    }
    // The layout path needs the board width whatever spacing follows.
    if (!values.count("--board-width")) throw UsageError("--board-width W is missing");
    LayoutRequest request;
    request.board_width = length_option(values, "--board-width", unit, 0);
    // A free slot list excludes the other layout options. refuse_together only compares the two
    // groups, so this clash inside the layout group is checked here.
    if (values.count("--slots")) {
        for (const char* name : {"--fingers", "--finger", "--edges"}) {
            if (values.count(name)) throw UsageError(std::string(name) + " cannot be used with --slots");
        }
        request.spacing = SpacingKind::free;
        request.free_slots = read_slot_list(values.at("--slots"), unit);
    } else {
        // Exactly one of --fingers or --finger must be given, and a finger count must be at least
        // 1. Without --edges, request.edges keeps LayoutRequest's own value.
        if (values.count("--fingers") && values.count("--finger"))
            throw UsageError("--fingers cannot be used with --finger: give one of them");
        if (!values.count("--fingers") && !values.count("--finger"))
            throw UsageError("--fingers N or --finger W is missing");
        if (values.count("--fingers")) {
            request.fingers = whole_option(values, "--fingers", 0);
            if (request.fingers < 1) throw UsageError("--fingers: the number of fingers must be 1 or more");
        } else {
            request.finger_width = length_option(values, "--finger", unit, 0);
        }
        if (const auto it = values.find("--edges"); it != values.end()) {
            const auto edges = parse_edge_style(it->second);
            if (!edges) throw UsageError("--edges: '" + it->second + "' is neither finger, slot nor centred");
            request.edges = *edges;
        }
    }
    // lay_out is given a formatter, so lengths in its refusals appear in the user's unit rather
    // than in mm.
    auto made = lay_out(request, [&](double mm) { return message_length(mm, unit); });
    if (auto* refusal = std::get_if<Text>(&made)) throw UsageError(refusal->english());
    // The layout is turned into the same JobInputs the field path builds, adding the saw, fit,
    // board and unit.
    return inputs_of_layout(std::get<Layout>(made), saw, fit, board, unit);
}

// joint_inputs runs first so the unit is settled before --mm-rev is parsed in it. The --mm-rev
// fallback of 5 is in mm whatever the unit.
int print_plan(const Values& values, std::ostream& out, std::ostream& err) {
    LengthUnit unit = LengthUnit::mm;
    JobInputs in = joint_inputs(values, unit);
    const std::int32_t steps_rev = whole_option(values, "--steps-rev", 5000);
    const double mm_rev = length_option(values, "--mm-rev", unit, 5);
    if (steps_rev < 1) throw UsageError("--steps-rev: the steps per revolution must be 1 or more");
    // The negated test refuses zero, negative and NaN; isfinite refuses infinity, which would make
    // the steps per mm zero.
    if (!(mm_rev > 0) || !std::isfinite(mm_rev))
        throw UsageError("--mm-rev: the advance per revolution must be above zero");

    // The plan takes steps per mm. With the defaults, 5000 / 5 = 1000 steps per mm, so a 3.2 mm
    // saw is 3200 steps.
    auto made = JobPlan::make(in, double(steps_rev) / mm_rev);
    if (auto* message = std::get_if<Text>(&made)) throw UsageError(message->english());
    const JobPlan& plan = std::get<JobPlan>(made);
    // Notes go to the error stream so standard output keeps only the stage and slot lines.
    for (const Text& note : plan.notes()) err << "note: " << note.english() << "\n";
    const auto length = [&](double mm) { return fixed4(from_mm(mm, unit)); };
    std::string text;
    // Stages are printed from index 1 up to stage_count() - 1; stage 0 is not printed.
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        const PlannedStage s = plan.stage(n);
        text = "stage=" + std::to_string(n) + " kind=" + kind_name(s.kind) +
               " steps=" + std::to_string(s.steps) + " at_steps=" + std::to_string(s.at_steps) +
               " at=" + length(s.at_mm) + "\n";
        out << text;
        // The stream is checked after every line, so a failed write stops the listing with
        // kExitFileError instead of running on.
        if (!out) return kExitFileError;
    }
    // reached() is indexed from 0, while the printed slot numbers start at 1.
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

// required stays empty because the choice among the four ways to give the joint is enforced in
// joint_inputs, not by the option table.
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
        {"--board-width", "W", "the board's width, in the unit: lay the joint out from the\nboard instead of --start, --cuts, --pin and --cut"},
        {"--fingers", "N", "with --board-width: board A's fingers (whole number), the\nboard's width shared out"},
        {"--finger", "F", "with --board-width: the finger width, in the unit"},
        {"--edges", "finger|slot|centred",
         "with --board-width: a finger at both edges (default), a slot\nat both edges, or centred: equal part-fingers at both edges"},
        {"--slots", "FILE",
         "with --board-width: board A's slots as a free list, one slot a\nline, \"FROM WIDTH\" in the unit (\"#\" starts a comment)"},
        {"--joint", "FILE", "a joint saved in the program's library (a .json file of its\njoints folder): its board, layout, spacing and fit"},
        {"--fit", "F", "play between a finger and its slot, in the unit (default 0):\nevery slot is cut F/2 wider, centred"},
        {"--units", "mm|in", "unit of every length, in and out (default mm); inches\ntake fractions too: 0.125, 1/8, 1 3/8, 1-3/8"},
        {"--steps-rev", "N",
         "motor driver steps per revolution of the lead screw\n(whole number, default 5000)"},
        {"--mm-rev", "X", "advance of the lead screw per revolution, in the unit\n(default 5 mm)"},
    };
    // --saw always (a joint file may keep one); then --start, --cuts, --pin and --cut, or
    // --board-width with --fingers, --finger or --slots, or --joint.
    plan.required = {};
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
        "  pass) is said on standard error as \"note: ...\".\n"
        "  The joint is given by the five fields (--saw, --start, --cuts, --pin, --cut), or\n"
        "  laid out from the board (--board-width with --fingers or --finger and --edges),\n"
        "  or as a free list of slots (--board-width with --slots), or as a joint saved in\n"
        "  the program's library (--joint; --saw overrides the saw it keeps).\n";
    // The examples cover the five fields in mm, inch fractions for board b with a fit, and a
    // layout from the board with centred edges.
    plan.examples = {
        std::string(kProgram) + " --plan --saw 3.2 --start 0 --cuts 6 --pin 10 --cut 10",
        std::string(kProgram) +
            " --plan --units in --saw 1/8 --start 0 --cuts 4 --pin 1/2 --cut 1/2 --board b --fit 0.008",
        std::string(kProgram) + " --plan --saw 3.2 --board-width 150 --finger 12 --edges centred",
    };
    // run is what the tool calls once --plan is selected.
    plan.run = print_plan;
    return plan;
}

}  // namespace kerf::tool
