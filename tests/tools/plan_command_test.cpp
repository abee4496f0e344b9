// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --plan prints the program's plan of a joint: the moves in steps and the slots reached.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "process.h"
#include "support/scratch_dir.h"
#include "tool.h"

namespace kerf::tool {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome plan(std::vector<std::string> args) {
    args.insert(args.begin(), "--plan");
    std::ostringstream out, err;
    const int status = run_tool(args, standard_commands(), out, err);
    return {status, out.str(), err.str()};
}

// The issue's coarse machine (200 steps per revolution, 8 mm lead: 25 steps per mm): the
// fill moves alternate 57, 56, 57 and every slot is exactly 10 mm, 20 mm apart.
TEST(PlanCommand, PrintsTheMovesAndTheSlotsReached) {
    const Outcome o = plan({"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "10", "--cut",
                            "10", "--steps-rev", "200", "--mm-rev", "8"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out,
              "stage=1 kind=start steps=0 at_steps=0 at=0.0000\n"
              "stage=2 kind=fill steps=57 at_steps=57 at=2.2800\n"
              "stage=3 kind=fill steps=56 at_steps=113 at=4.5200\n"
              "stage=4 kind=fill steps=57 at_steps=170 at=6.8000\n"
              "stage=5 kind=pin steps=330 at_steps=500 at=20.0000\n"
              "stage=6 kind=fill steps=57 at_steps=557 at=22.2800\n"
              "stage=7 kind=fill steps=56 at_steps=613 at=24.5200\n"
              "stage=8 kind=fill steps=57 at_steps=670 at=26.8000\n"
              "slot=1 from=0.0000 to=10.0000\n"
              "slot=2 from=20.0000 to=30.0000\n");
    EXPECT_EQ(o.err, "");
}

// The same joint typed in inches with fractions and in millimetres: the same steps.
TEST(PlanCommand, InchesWithFractionsGiveTheStepsOfMillimetres) {
    const auto steps_of = [](const std::string& text) {
        static const std::regex field(R"(steps=(\d+) at_steps=(\d+))");
        std::string all;
        for (std::sregex_iterator it(text.begin(), text.end(), field), end; it != end; ++it)
            all += (*it)[0].str() + "\n";
        return all;
    };
    const Outcome inches = plan({"--units", "in", "--saw", "1/8", "--start", "1-3/8", "--cuts", "5",
                                 "--pin", "3/8", "--cut", "0.625", "--fit", "1/64", "--board", "b",
                                 "--steps-rev", "400", "--mm-rev", "1/16"});
    const Outcome mm = plan({"--saw", "3.175", "--start", "34.925", "--cuts", "5", "--pin", "9.525",
                             "--cut", "15.875", "--fit", "0.396875", "--board", "b", "--steps-rev",
                             "400", "--mm-rev", "1.5875"});
    ASSERT_EQ(inches.status, kExitOk) << inches.err;
    ASSERT_EQ(mm.status, kExitOk) << mm.err;
    EXPECT_FALSE(steps_of(mm.out).empty());
    EXPECT_EQ(steps_of(inches.out), steps_of(mm.out));
    // Positions in the unit asked for: the edge slot of board B ends at 1 3/8 + 1/256 in.
    EXPECT_NE(inches.out.find("slot=1 from=0.0000 to=1.3789\n"), std::string::npos) << inches.out;
}

TEST(PlanCommand, RefusesWhatTheWindowRefuses) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<std::string> job = {"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin",
                                          "10", "--cut", "10"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = job;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const Case cases[] = {
        {{"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "10"}, "--cut"},
        {with({"--units", "ft"}), "--units: 'ft' is neither mm nor in"},
        {with({"--board", "c"}), "--board: 'c' is neither a nor b"},
        {with({"--fit", "1/8"}), "--fit: '1/8' is not a valid length in mm"},
        {with({"--units", "in", "--fit", "1/0"}), "--fit: '1/0' is not a valid length in in"},
        {with({"--fit", "-0.1"}), "The fit must not be less than zero"},
        {with({"--mm-rev", "0"}), "--mm-rev: the advance per revolution must be above zero"},
        {with({"--steps-rev", "0"}), "--steps-rev: the steps per revolution must be 1 or more"},
        {{"--saw", "3.2", "--start", "0", "--cuts", "2", "--pin", "1", "--cut", "10", "--board", "b"},
         "Board B's slots (pin width + fit/2) would be 1.00 mm wide, narrower than the saw"},
        {with({"--cuts", "2.5"}), "--cuts"},
    };
    for (const Case& c : cases) {
        const Outcome o = plan(c.args);
        EXPECT_EQ(o.status, kExitBadArguments) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.message;
    }
}

// Joints as a woodworker checks them, each from the command that showed a fault: the lines
// the plan must hold (or must not), or the refusal.
struct WoodCase {
    const char* name;
    const char* args;  // split at spaces
    std::vector<std::string> holds;  // on standard output, or in the refusal when refused
    std::vector<std::string> lacks = {};
    std::string note = {};  // on standard error of a plan that runs
};

void PrintTo(const WoodCase& c, std::ostream* os) { *os << c.name; }

class WoodworkersChecks : public testing::TestWithParam<WoodCase> {};

TEST_P(WoodworkersChecks, PlanOrRefusal) {
    const WoodCase& c = GetParam();
    std::vector<std::string> args;
    std::istringstream words(c.args);
    for (std::string word; words >> word;) args.push_back(word);
    const Outcome o = plan(args);
    const bool refused = c.holds.size() == 1 && c.holds[0].find('=') == std::string::npos;
    if (refused) {
        EXPECT_EQ(o.status, kExitBadArguments) << o.out;
        EXPECT_NE(o.err.find(c.holds[0]), std::string::npos) << o.err;
        return;
    }
    ASSERT_EQ(o.status, kExitOk) << o.err;
    for (const std::string& line : c.holds) EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    for (const std::string& text : c.lacks) EXPECT_EQ(o.out.find(text), std::string::npos) << text << "\n" << o.out;
    EXPECT_EQ(o.err, c.note.empty() ? "" : "note: " + c.note + "\n");
}


INSTANTIATE_TEST_SUITE_P(
    Cases, WoodworkersChecks,
    testing::Values(
        // Edges on exactly half a step round up, every one: each slot keeps cut + fit/2 and
        // every finger half the fit of play on each side (board A's finger [15.08, 25.04]
        // in board B's slot [15.04, 25.08]).
        WoodCase{"TiedEdgesBoardA", "--saw 3.2 --start 5.04 --cuts 3 --pin 10 --cut 10 --fit 0.08 "
                 "--steps-rev 200 --mm-rev 8 --board a",
                 {"slot=1 from=5.0400 to=15.0800\n", "slot=2 from=25.0400 to=35.0800\n"}},
        WoodCase{"TiedEdgesBoardB", "--saw 3.2 --start 5.04 --cuts 3 --pin 10 --cut 10 --fit 0.08 "
                 "--steps-rev 200 --mm-rev 8 --board b",
                 {"slot=1 from=0.0000 to=5.0800\n", "slot=2 from=15.0400 to=25.0800\n",
                  "slot=4 from=55.0400 to=65.0800\n"}},
        // At start 5, board A's finger [15.04, 25.00] in board B's slot [15.00, 25.04].
        WoodCase{"TiedEdgesStart5BoardA", "--saw 3.2 --start 5 --cuts 3 --pin 10 --cut 10 --fit 0.08 "
                 "--steps-rev 200 --mm-rev 8",
                 {"slot=1 from=5.0000 to=15.0400\n", "slot=2 from=25.0000 to=35.0400\n"}},
        WoodCase{"TiedEdgesStart5BoardB", "--saw 3.2 --start 5 --cuts 3 --pin 10 --cut 10 --fit 0.08 "
                 "--steps-rev 200 --mm-rev 8 --board b",
                 {"slot=2 from=15.0000 to=25.0400\n"}},
        // 25 steps per mm and a fit of 0.4: a quarter of the fit is 2.5 steps.
        WoodCase{"QuarterFitOfHalfStepsA", "--saw 3.2 --start 5 --cuts 3 --pin 10 --cut 10 --fit 0.4 "
                 "--steps-rev 200 --mm-rev 8",
                 {"slot=1 from=4.9200 to=15.1200\n", "slot=2 from=24.9200 to=35.1200\n"}},
        WoodCase{"QuarterFitOfHalfStepsB", "--saw 3.2 --start 5 --cuts 3 --pin 10 --cut 10 --fit 0.4 "
                 "--steps-rev 200 --mm-rev 8 --board b",
                 {"slot=2 from=14.9200 to=25.1200\n"}},
        // No advance within a slot longer than the saw in whole steps (79 of 79.375).
        WoodCase{"NoWallWithAnInchSaw", "--saw 3.175 --start 0 --cuts 8 --pin 6.35 --cut 6.35 "
                 "--steps-rev 200 --mm-rev 8",
                 {"stage=2 kind=fill steps=79 at_steps=79 ", "slot=8 from="}, {"kind=fill steps=80"}},
        WoodCase{"NoWallFromATolerance", "--saw 3.2 --start 10 --cuts 1 --pin 10 --cut 6.4 --fit 0.006 "
                 "--steps-rev 3200 --mm-rev 1.25",
                 {"stage=2 kind=fill steps=4100 ", "stage=3 kind=fill steps=4100 ",
                  "slot=1 from=9.9984 to=16.4016\n"}},
        // A slot 0.003 mm (7.7 steps) wider than the saw keeps its fit: 3.2032 mm.
        WoodCase{"FitKeptInASlotBarelyWiderThanTheSaw", "--saw 3.2 --start 10 --cuts 2 --pin 10 "
                 "--cut 3.2 --fit 0.006 --steps-rev 3200 --mm-rev 1.25",
                 {"stage=2 kind=fill steps=8 ", "slot=1 from=9.9984 to=13.2016\n",
                  "slot=2 from=23.1984 to=26.4016\n"}, {" steps=0 "}},
        // Less than half a step wider than the saw: one pass, and the plan says so.
        WoodCase{"PassOfNoStepMerged", "--saw 3.2 --start 10 --cuts 2 --pin 10 --cut 3.2 --fit 0.0004 "
                 "--steps-rev 3200 --mm-rev 1.25",
                 {"stage=2 kind=pin ", "slot=1 from=10.0000 to=13.2000\n"}, {"kind=fill"},
                 "A slot is wider than the saw by less than half a motor step: it is cut in one "
                 "pass."},
        // Board B's last slot reaches the board's end (20 mm), though its edge rounds down.
        WoodCase{"BoardBClearedToItsEnd", "--saw 3.23 --start 0 --cuts 1 --pin 10 --cut 10 "
                 "--steps-rev 200 --mm-rev 8 --board b",
                 {"slot=1 from=10.0000 to=20.0300\n"}},
        // Both boards are checked before either is cut, with the fit.
        WoodCase{"MateRefusedBeforeBoardA", "--saw 4 --start 0 --cuts 3 --pin 3 --cut 10",
                 {"Board B's slots (pin width + fit/2) would be 3.00 mm wide, narrower than the saw "
                  "(4.00 mm): make the pin width at least 4.00 mm"}},
        WoodCase{"FitWidensTheSlotsForTheSaw", "--saw 3.2 --start 5 --cuts 3 --pin 10 --cut 3.0 "
                 "--fit 0.5",
                 {"slot=1 from=4.8750 to=8.1250\n"}},
        WoodCase{"OpenFirstSlotNarrowerThanTheSaw", "--saw 3.2 --start 0 --cuts 3 --pin 10 --cut 3.0 "
                 "--fit 0.5",
                 {"slot=1 from=0.0000 to=3.2000\n", "slot=2 from=12.8750 to=16.1250\n"}, {},
                 "The first slot, open on the board's edge, is narrower than the saw: one pass "
                 "cuts it 3.20 mm wide instead of 3.125 mm."},
        // Refusals in the operator's unit; advice is a value the check accepts.
        WoodCase{"RefusalInInches", "--units in --saw 0.125 --start 0 --cuts 3 --pin 0.0157 "
                 "--cut 0.5 --board b",
                 {"Board B's slots (pin width + fit/2) would be 0.0157 in wide, narrower than the "
                  "saw (0.125 in): make the pin width at least 0.125 in"}},
        WoodCase{"AdviceRoundedUp", "--saw 3.175 --start 1 --cuts 3 --pin 10 --cut 10 --fit 0.0002",
                 {"Board B's edge slot (start position + fit/4) would be 1.0001 mm wide, narrower "
                  "than the saw (3.175 mm): make the start position 0 or at least 3.175 mm"}},
        WoodCase{"HugeFitInFewDigits", "--saw 3.2 --start 0 --cuts 3 --pin 10 --cut 10 --fit 1e308",
                 {"A fit of 1.000e+308 mm leaves no wood for board A's fingers (pin width 10.00 mm)"}},
        // Absurd inputs are refused before the first move.
        WoodCase{"SawShorterThanAStep", "--saw 0.0001 --start 0 --cuts 3 --pin 10 --cut 10",
                 {"Saw width 0.0001 mm is less than one motor step (0.001 mm)"}},
        WoodCase{"MoreCutsThanABoardHolds", "--saw 3.2 --start 0 --cuts 10000 --pin 10 --cut 10",
                 {"Number of cuts 10000: a board holds at most 1000 slots here."}},
        WoodCase{"StepLongerThanAMillimetre", "--saw 3.2 --start 0 --cuts 3 --pin 10 --cut 10 "
                 "--steps-rev 200 --mm-rev 300",
                 {"The motion settings give 0.666666666666667 steps per millimetre: one step "
                  "would move the carriage more than 1 mm."}},
        WoodCase{"LargestCutsInHex", "--saw 3.2 --start 0 --cuts $7FFFFFFF --pin 10 --cut 10",
                 {"Number of cuts 2147483647: a board holds at most 1000 slots here."}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A joint from the board, a free list of slots, a saved joint -----------------------

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A layout whose fields are the joint plans exactly the moves of the fields.
TEST(PlanCommand, LayoutThatIsTheFieldsPlansTheirMoves) {
    const std::pair<const char*, const char*> same[] = {
        {"--saw 3.2 --board-width 90 --fingers 5 --fit 0.2 --steps-rev 200 --mm-rev 8",
         "--saw 3.2 --start 10 --cuts 4 --pin 10 --cut 10 --fit 0.2 --steps-rev 200 --mm-rev 8"},
        {"--saw 3.2 --board-width 150 --finger 10 --edges centred --board b",
         "--saw 3.2 --start 10 --cuts 7 --pin 10 --cut 10 --board b"},
        {"--units in --saw 1/8 --board-width 4-1/2 --finger 1/2 --board b",
         "--units in --saw 1/8 --start 1/2 --cuts 4 --pin 1/2 --cut 1/2 --board b"},
    };
    for (const auto& [layout, fields] : same) {
        const Outcome a = plan(words(layout));
        const Outcome b = plan(words(fields));
        ASSERT_EQ(a.status, kExitOk) << layout << "\n" << a.err;
        EXPECT_EQ(a.out, b.out) << layout;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WoodworkersChecks,
    testing::Values(
        // Centred on a 150 mm board: six slots of 12 mm, 9 mm part-fingers at both edges;
        // board B's slots are its fingers, open on both edges.
        WoodCase{"CentredBoardA", "--saw 3.2 --board-width 150 --finger 12 --edges centred",
                 {"slot=1 from=9.0000 to=21.0000\n", "slot=6 from=129.0000 to=141.0000\n"},
                 {"slot=7"}},
        WoodCase{"CentredBoardB", "--saw 3.2 --board-width 150 --finger 12 --edges centred --board b",
                 {"slot=1 from=0.0000 to=9.0000\n", "slot=2 from=21.0000 to=33.0000\n",
                  "slot=7 from=141.0000 to=150.0000\n"},
                 {"slot=8"}},
        // A slot at both edges: board A's last slot is cut to the board's end, board B
        // ends with a finger.
        WoodCase{"SlotEdgesBoardA", "--saw 3.2 --board-width 90 --fingers 4 --edges slot",
                 {"slot=1 from=0.0000 to=10.0000\n", "slot=5 from=80.0000 to=90.0000\n"}},
        WoodCase{"SlotEdgesBoardB", "--saw 3.2 --board-width 90 --fingers 4 --edges slot --board b",
                 {"slot=1 from=10.0000 to=20.0000\n", "slot=4 from=70.0000 to=80.0000\n"},
                 {"slot=5"}},
        WoodCase{"CentredByCountInInches",
                 "--units in --saw 1/8 --board-width 6 --fingers 7 --edges centred",
                 {"slot=1 from=0.2500 to=0.7500\n", "slot=6 from=5.2500 to=5.7500\n"}},
        WoodCase{"DoesNotDivide", "--saw 3.2 --board-width 150 --finger 7",
                 {"A board of 150.00 mm does not divide into fingers of 7.00 mm with a finger at "
                  "both edges: take 7.1429 mm (11 fingers) or 6.5217 mm (12 fingers), or centre "
                  "the pattern"}},
        WoodCase{"SlotNarrowerThanTheSaw", "--saw 13 --board-width 150 --finger 12 --edges centred",
                 {"Slot 1 of board A would be 12.00 mm wide with the fit, narrower than the saw "
                  "(13.00 mm)"}},
        // Where the five fields are the joint, their messages speak of the fields.
        WoodCase{"FieldsNarrowerThanTheSaw", "--saw 12 --board-width 90 --fingers 5",
                 {"Saw width 12.00 mm is bigger than cut width 10.00 mm"}},
        WoodCase{"FingersAndFingerWidth", "--saw 3.2 --board-width 90 --fingers 5 --finger 10",
                 {"--fingers cannot be used with --finger"}},
        WoodCase{"NeitherFingersNorWidth", "--saw 3.2 --board-width 90", {"--fingers N or --finger W is missing"}},
        WoodCase{"NoFingers", "--saw 3.2 --board-width 90 --fingers 0",
                 {"--fingers: the number of fingers must be 1 or more"}},
        WoodCase{"FieldsAndBoard", "--saw 3.2 --cuts 4 --board-width 90 --fingers 5",
                 {"--cuts cannot be used with --board-width"}},
        WoodCase{"UnknownEdges", "--saw 3.2 --board-width 90 --fingers 5 --edges dovetail",
                 {"--edges: 'dovetail' is neither finger, slot nor centred"}},
        WoodCase{"BoardWidthMissing", "--saw 3.2 --fingers 5", {"--board-width W is missing"}},
        WoodCase{"SawMissing", "--board-width 90 --fingers 5", {"--saw W is missing"}},
        WoodCase{"FieldMissing", "--saw 3.2 --start 0 --cuts 2 --pin 10",
                 {"--cut C is missing (or give the board: --board-width)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A free list from a file: comments, any order, inch fractions; bad lines by number.
TEST(PlanCommand, FreeListOfSlots) {
    test::ScratchDir scratch;
    const auto file = [&](const std::string& name, const std::string& text) {
        std::ofstream(scratch.file(name)) << text;
        return scratch.file(name);
    };
    struct Case {
        std::string args;
        int status;
        std::vector<std::string> holds;  // in the output, or in the message when refused
    };
    const Case cases[] = {
        {"--saw 3.2 --board-width 100 --slots " +
             file("mm.txt", "# drawer front\n60 5.5   # the narrow one\n\n0 10\n30 12.5\n"),
         kExitOk,
         {"slot=1 from=0.0000 to=10.0000\n", "slot=2 from=30.0000 to=42.5000\n",
          "slot=3 from=60.0000 to=65.5000\n"}},
        {"--saw 3.2 --board-width 100 --board b --slots " + file("b.txt", "0 10\n30 12.5\n60 5.5\n"),
         kExitOk,
         {"slot=1 from=10.0000 to=30.0000\n", "slot=3 from=65.5000 to=100.0000\n"}},
        {"--units in --saw 1/8 --board-width 4 --slots " + file("in.txt", "1 3/8 1/2\n2-1/2 0.75\n"),
         kExitOk,
         {"slot=1 from=1.3750 to=1.8750\n", "slot=2 from=2.5000 to=3.2500\n"}},
        {"--saw 3.2 --board-width 100 --slots " + file("bad.txt", "0 10\n30\n"), kExitBadArguments,
         {"line 2: give a slot as FROM WIDTH, two lengths in mm"}},
        {"--saw 3.2 --board-width 100 --slots " + file("overlap.txt", "0 10\n8 10\n"),
         kExitBadArguments,
         {"Slots 1 and 2 touch or overlap"}},
        {"--saw 3.2 --board-width 100 --slots " + file("empty.txt", "# nothing yet\n"),
         kExitBadArguments,
         {"The joint has no slots: add at least one"}},
        {"--saw 3.2 --board-width 100 --fingers 5 --slots " + file("x.txt", "0 10\n"),
         kExitBadArguments,
         {"--fingers cannot be used with --slots"}},
        {"--saw 3.2 --board-width 100 --slots " + scratch.file("missing.txt"), kExitFileError,
         {"missing.txt: cannot open"}},
        {"--saw 3.2 --board-width 100 --slots " + scratch.path().string(), kExitFileError,
         {"is a folder, not a file"}},
    };
    for (const Case& c : cases) {
        const Outcome o = plan(words(c.args));
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.err;
        for (const std::string& text : c.holds)
            EXPECT_NE((c.status == kExitOk ? o.out : o.err).find(text), std::string::npos)
                << c.args << "\n" << o.out << o.err;
    }
}

// A joint saved by the program: the real tool reads it through its module.
TEST(PlanCommand, SavedJoint) {
    test::ScratchDir scratch;
    const auto joint = [&](const std::string& name, const std::string& saw, const std::string& fit) {
        std::ofstream(scratch.file(name))
            << "{\n  \"format\": \"kerfplanner-joint\",\n  \"schema\": 1,\n"
               "  \"name\": \"Drawer box\",\n  \"note\": \"\",\n  \"unit\": \"mm\",\n"
               "  \"board_width\": \"150\",\n"
               "  \"layout\": {\"edges\": \"centred\", \"finger_width\": \"12\"},\n"
               "  \"spacing\": {\"kind\": \"equal\"},\n"
            << (saw.empty() ? "" : "  \"saw_width\": \"" + saw + "\",\n") << "  \"fit\": \"" << fit
            << "\"\n}\n";
        return scratch.file(name);
    };
    const std::string box = joint("box.json", "3.2", "0.1");
    const test::ProcessResult typed = test::run_signal_tool(
        words("--plan --saw 3.2 --board-width 150 --finger 12 --edges centred --fit 0.1 --board b"));
    ASSERT_EQ(typed.exit_status, kExitOk) << typed.err;
    const test::ProcessResult saved = test::run_signal_tool({"--plan", "--joint", box, "--board", "b"});
    if (!KERF_TOOL_HAS_PLAYER) {
        // A build without the player module reads no joint file, and says so.
        EXPECT_EQ(saved.exit_status, 2);
        EXPECT_NE(saved.err.find("joint files cannot be read"), std::string::npos) << saved.err;
        return;
    }
    ASSERT_EQ(saved.exit_status, kExitOk) << saved.err;
    EXPECT_EQ(saved.out, typed.out);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        // The saw of the day overrides the one kept with the joint.
        {{"--plan", "--joint", box, "--saw", "13"}, kExitBadArguments,
         "Slot 1 of board A would be 12.05 mm wide with the fit, narrower than the saw (13.00 mm)"},
        {{"--plan", "--joint", joint("nosaw.json", "", "0")}, kExitBadArguments,
         "--saw W is missing: the joint keeps no saw width"},
        {{"--plan", "--joint", box, "--cuts", "3"}, kExitBadArguments, "--joint cannot be used with --cuts"},
        {{"--plan", "--joint", box, "--fit", "0.2"}, kExitBadArguments, "--joint cannot be used with --fit"},
        {{"--plan", "--joint", joint("damaged.json", "3.2", "0,1")}, kExitFileError,
         "damaged.json: is damaged: the field \"fit\" is missing or not a length"},
        {{"--plan", "--joint", scratch.file("none.json")}, kExitFileError, "none.json: cannot open"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult o = test::run_signal_tool(c.args);
        EXPECT_EQ(o.exit_status, c.status) << c.message << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
}  // namespace kerf::tool
