// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A joint laid out from the board: the slots of every edge style and spacing, the five
// fields where they describe the board, and the refusals in the operator's words.

#include "joint_layout.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace kerf {
namespace {

std::string mm(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return std::string(buffer, end.ptr) + " mm";
}

std::string english(const std::variant<Layout, Text>& made) {
    const Text* refusal = std::get_if<Text>(&made);
    return refusal ? refusal->english() : std::string();
}

void expect_slots(const std::vector<SlotSpan>& got, const std::vector<SlotSpan>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].from, want[i].from, 1e-9) << "slot " << i + 1;
        EXPECT_NEAR(got[i].width, want[i].width, 1e-9) << "slot " << i + 1;
    }
}

LayoutRequest board(double width, std::int32_t fingers, double finger_width, EdgeStyle edges) {
    LayoutRequest r;
    r.board_width = width;
    r.fingers = fingers;
    r.finger_width = finger_width;
    r.edges = edges;
    return r;
}

struct LayoutCase {
    const char* name;
    LayoutRequest request;
    std::vector<SlotSpan> slots;
    std::optional<ClassicFields> classic;
    bool exact;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, SlotsAndFields) {
    const LayoutCase& c = GetParam();
    const auto made = lay_out(c.request, mm);
    ASSERT_TRUE(std::holds_alternative<Layout>(made)) << english(made);
    const Layout& layout = std::get<Layout>(made);
    expect_slots(layout.slots, c.slots);
    ASSERT_EQ(layout.classic.has_value(), c.classic.has_value());
    if (c.classic) {
        EXPECT_NEAR(layout.classic->start_x, c.classic->start_x, 1e-9);
        EXPECT_EQ(layout.classic->cuts, c.classic->cuts);
        EXPECT_NEAR(layout.classic->pin_width, c.classic->pin_width, 1e-9);
        EXPECT_NEAR(layout.classic->cut_width, c.classic->cut_width, 1e-9);
    }
    EXPECT_EQ(layout.classic_exact, c.exact);
}

LayoutRequest graduated(LayoutRequest r, Grows grows, GrowsFrom from, double step) {
    r.spacing = SpacingKind::graduated;
    r.grows = grows;
    r.grows_from = from;
    r.step = step;
    return r;
}

LayoutRequest free_list(double width, std::vector<SlotSpan> slots) {
    LayoutRequest r;
    r.board_width = width;
    r.spacing = SpacingKind::free;
    r.free_slots = std::move(slots);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layouts,
    testing::Values(
        // F S F S F S F S F: the five fields are this board.
        LayoutCase{"FingerEdgesByCount", board(90, 5, 0, EdgeStyle::finger),
                   {{10, 10}, {30, 10}, {50, 10}, {70, 10}}, ClassicFields{10, 4, 10, 10}, true},
        LayoutCase{"FingerEdgesByWidth", board(150, 0, 10, EdgeStyle::finger),
                   {{10, 10}, {30, 10}, {50, 10}, {70, 10}, {90, 10}, {110, 10}, {130, 10}},
                   ClassicFields{10, 7, 10, 10}, true},
        // S F S F S F S F S: the last slot is open on the far end; the fields show the
        // pattern, but their board would end with a finger.
        LayoutCase{"SlotEdgesByCount", board(90, 4, 0, EdgeStyle::slot),
                   {{0, 10}, {20, 10}, {40, 10}, {60, 10}, {80, 10}}, ClassicFields{0, 5, 10, 10}, false},
        // Centred by count: half-fingers at both edges.
        LayoutCase{"CentredByCount", board(150, 4, 0, EdgeStyle::centred),
                   {{12.5, 25}, {62.5, 25}, {112.5, 25}}, ClassicFields{12.5, 3, 25, 25}, false},
        // Centred by width: 6 slots and 5 fingers of 12 mm, 9 mm at each edge.
        LayoutCase{"CentredByWidth", board(150, 0, 12, EdgeStyle::centred),
                   {{9, 12}, {33, 12}, {57, 12}, {81, 12}, {105, 12}, {129, 12}},
                   ClassicFields{9, 6, 12, 12}, false},
        // A remainder that would leave a sliver at each edge leaves one and a half fingers.
        LayoutCase{"CentredNoSliver", board(150, 0, 16.6, EdgeStyle::centred),
                   {{16.9, 16.6}, {50.1, 16.6}, {83.3, 16.6}, {116.5, 16.6}},
                   ClassicFields{16.9, 4, 16.6, 16.6}, false},
        // Centred on a board of a whole number of fingers: a finger at both edges.
        LayoutCase{"CentredThatIsExact", board(90, 0, 10, EdgeStyle::centred),
                   {{10, 10}, {30, 10}, {50, 10}, {70, 10}}, ClassicFields{10, 4, 10, 10}, true},
        // Graduated: 5 fingers of 8 mm, slots 8, 11, 14, 17 from the reference edge.
        LayoutCase{"SlotsGrowFromTheEdge",
                   graduated(board(90, 5, 0, EdgeStyle::finger), Grows::slots, GrowsFrom::edge, 3),
                   {{8, 8}, {24, 11}, {43, 14}, {65, 17}}, std::nullopt, false},
        // Fingers 12, 10.5, 9, 10.5, 12 about the centre, slots of 9 mm.
        LayoutCase{"FingersGrowFromTheCentre",
                   graduated(board(90, 5, 0, EdgeStyle::finger), Grows::fingers, GrowsFrom::centre, 1.5),
                   {{12, 9}, {31.5, 9}, {49.5, 9}, {69, 9}}, std::nullopt, false},
        // Centred: the part-fingers keep 12.5 mm; slots 28, 23, 28, fingers 23.
        LayoutCase{"CentredSlotsGrowFromTheCentre",
                   graduated(board(150, 4, 0, EdgeStyle::centred), Grows::slots, GrowsFrom::centre, 5),
                   {{12.5, 28}, {63.5, 23}, {109.5, 28}}, std::nullopt, false},
        // A step of 0 is the equal spacing.
        LayoutCase{"StepZeroIsEqual",
                   graduated(board(90, 5, 0, EdgeStyle::finger), Grows::slots, GrowsFrom::edge, 0),
                   {{10, 10}, {30, 10}, {50, 10}, {70, 10}}, ClassicFields{10, 4, 10, 10}, true},
        // A free list in any order comes out left to right.
        LayoutCase{"FreeListSorted", free_list(100, {{60, 5}, {0, 10}, {30, 12.5}}),
                   {{0, 10}, {30, 12.5}, {60, 5}}, std::nullopt, false},
        LayoutCase{"FreeListThatIsEqual", free_list(50, {{10, 10}, {30, 10}}),
                   {{10, 10}, {30, 10}}, ClassicFields{10, 2, 10, 10}, true},
        // Equal slots on a board that does not end with a finger of the pin width.
        LayoutCase{"FreeListEqualButLonger", free_list(60, {{10, 10}, {30, 10}}),
                   {{10, 10}, {30, 10}}, ClassicFields{10, 2, 10, 10}, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The width a refusal suggests (four decimals) is taken: 21 parts of 150/21.
TEST(Layout, SuggestedWidthMakesTwentyOneParts) {
    const double width = 150;
    const auto made = lay_out(board(width, 0, 7.1429, EdgeStyle::finger), mm);
    ASSERT_TRUE(std::holds_alternative<Layout>(made)) << english(made);
    const Layout& layout = std::get<Layout>(made);
    ASSERT_EQ(layout.slots.size(), 10u);
    EXPECT_NEAR(layout.slots.back().to(), width - width / 21, 1e-9);
}

struct RefusalCase {
    const char* name;
    LayoutRequest request;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class LayoutRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(LayoutRefusals, SaysWhy) { EXPECT_EQ(english(lay_out(GetParam().request, mm)), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRefusals,
    testing::Values(
        RefusalCase{"NoBoard", board(0, 5, 0, EdgeStyle::finger),
                    "Enter the board's width: a length above zero"},
        RefusalCase{"BoardNotANumber", board(NAN, 5, 0, EdgeStyle::finger),
                    "Enter the board's width: a length above zero"},
        RefusalCase{"NeitherWidthNorCount", board(150, 0, 0, EdgeStyle::finger),
                    "Enter a finger width above zero or a number of fingers"},
        RefusalCase{"FingerEdgesDoNotDivide", board(150, 0, 7, EdgeStyle::finger),
                    "A board of 150.0000 mm does not divide into fingers of 7.0000 mm with a finger at "
                    "both edges: take 7.1429 mm (11 fingers) or 6.5217 mm (12 fingers), or centre "
                    "the pattern"},
        RefusalCase{"SlotEdgesDoNotDivide", board(150, 0, 7, EdgeStyle::slot),
                    "A board of 150.0000 mm does not divide into fingers of 7.0000 mm with a slot at "
                    "both edges: take 7.1429 mm (10 fingers) or 6.5217 mm (11 fingers), or centre "
                    "the pattern"},
        // An even number of parts: a finger at one edge, a slot at the other.
        RefusalCase{"EvenParts", board(100, 0, 10, EdgeStyle::finger),
                    "A board of 100.0000 mm does not divide into fingers of 10.0000 mm with a finger "
                    "at both edges: take 11.1111 mm (5 fingers) or 9.0909 mm (6 fingers), or centre "
                    "the pattern"},
        RefusalCase{"WiderThanTheBoard", board(20, 0, 15, EdgeStyle::finger),
                    "A board of 20.0000 mm does not divide into fingers of 15.0000 mm with a finger "
                    "at both edges: take 6.6667 mm (2 fingers), or centre the pattern"},
        RefusalCase{"OneFingerAtBothEdges", board(150, 1, 0, EdgeStyle::finger),
                    "With a finger at both edges a board has at least 2 fingers"},
        RefusalCase{"OneFingerCentred", board(150, 1, 0, EdgeStyle::centred),
                    "A centred board has at least 2 fingers: the part-fingers at its edges"},
        RefusalCase{"CentredTooNarrow", board(150, 0, 100, EdgeStyle::centred),
                    "A board of 150.0000 mm is too narrow for a centred pattern of fingers of "
                    "100.0000 mm: it needs at least 200.0000 mm"},
        RefusalCase{"TooManyFingers", board(150, 5000, 0, EdgeStyle::finger),
                    "This layout makes 4999 slots: a board holds at most 1000 slots here. Take "
                    "wider fingers or fewer of them."},
        RefusalCase{"TinyFingerWidth", board(150, 0, 1e-4, EdgeStyle::centred),
                    "This layout makes 750000 slots: a board holds at most 1000 slots here. Take "
                    "wider fingers or fewer of them."},
        RefusalCase{"StepLeavesNoWood",
                    graduated(board(90, 5, 0, EdgeStyle::finger), Grows::slots, GrowsFrom::edge, 20),
                    "With a step of 20.0000 mm the narrowest slot or finger would be -3.3333 mm "
                    "wide: take a smaller step or fewer fingers"},
        RefusalCase{"StepNotALength",
                    graduated(board(90, 5, 0, EdgeStyle::finger), Grows::slots, GrowsFrom::edge, INFINITY),
                    "The step is not a length"},
        RefusalCase{"FreeListEmpty", free_list(100, {}), "The joint has no slots: add at least one"},
        RefusalCase{"FreeSlotOfNoWidth", free_list(100, {{10, 0}}), "Slot 1 must be wider than zero"},
        RefusalCase{"FreeSlotNotANumber", free_list(100, {{10, 5}, {NAN, 5}, {40, 5}}),
                    "Slot 2 is not a length"},
        // 1001 fingers with a finger at both edges are 1000 slots: still a board.
        RefusalCase{"MostSlotsByCount", board(3000, 1001, 0, EdgeStyle::finger), ""},
        RefusalCase{"OneSlotTooMany", board(3000, 1001, 0, EdgeStyle::slot),
                    "This layout makes 1002 slots: a board holds at most 1000 slots here. Take "
                    "wider fingers or fewer of them."},
        RefusalCase{"FreeSlotOffTheBoard", free_list(100, {{10, 5}, {95, 10}}),
                    "Slot 2 (95.0000 mm to 105.0000 mm) lies outside the board (0 to 100.0000 mm)"},
        RefusalCase{"FreeSlotsOverlap", free_list(100, {{10, 5}, {40, 5}, {44, 5}}),
                    "Slots 2 and 3 touch or overlap: leave wood between them, or make them one slot"},
        RefusalCase{"FreeSlotsTouch", free_list(100, {{10, 5}, {15, 5}}),
                    "Slots 1 and 2 touch or overlap: leave wood between them, or make them one slot"},
        RefusalCase{"FreeSlotIsTheBoard", free_list(100, {{0, 100}}),
                    "The slots leave no finger on the board"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Whether the saw cuts both boards of a slot list with the fit.
struct SawCase {
    const char* name;
    std::vector<SlotSpan> slots;
    double board_width, saw, fit;
    const char* message;  // "" when both boards can be cut
};

void PrintTo(const SawCase& c, std::ostream* os) { *os << c.name; }

class SawChecks : public testing::TestWithParam<SawCase> {};

TEST_P(SawChecks, BothBoards) {
    const SawCase& c = GetParam();
    const auto message = check_saw(c.slots, c.board_width, c.saw, c.fit, mm);
    EXPECT_EQ(message ? message->english() : std::string(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SawChecks,
    testing::Values(
        SawCase{"Cuts", {{10, 10}, {30, 10}}, 50, 3.2, 0, ""},
        SawCase{"SlotOfBoardANarrower", {{10, 3}}, 30, 3.2, 0,
                "Slot 1 of board A would be 3.0000 mm wide with the fit, narrower than the saw "
                "(3.2000 mm)"},
        // Half the fit widens the slot to the saw's width.
        SawCase{"FitWidensIt", {{10, 3}}, 30, 3.2, 0.4, ""},
        SawCase{"SlotOfBoardBNarrower", {{0, 10}, {13, 10}}, 33, 3.2, 0,
                "Slot 1 of board B would be 3.0000 mm wide with the fit, narrower than the saw "
                "(3.2000 mm)"},
        SawCase{"FarSlotOfBoardBNarrower", {{10, 10}, {30, 18}}, 50, 3.2, 0,
                "Slot 3 of board B would be 2.0000 mm wide with the fit, narrower than the saw "
                "(3.2000 mm)"},
        SawCase{"EdgeSlotOfBoardBNarrower", {{2, 10}}, 30, 3.2, 0,
                "Board B's slot on the reference edge would be 2.0000 mm wide, narrower than the "
                "saw (3.2000 mm): start board A's first slot at 0 or at least 3.2000 mm from the "
                "edge"},
        // Board A's slot open on the reference edge is cut into the air beyond it.
        SawCase{"OpenSlotOfBoardANarrower", {{0, 2}, {10, 5}}, 20, 3.2, 0, ""},
        SawCase{"NoWoodForBoardBsFinger", {{5, 4}, {15, 4}}, 25, 3.2, 8,
                "A fit of 8.0000 mm leaves no wood for finger 1 of board B (0.0000 mm wide)"},
        SawCase{"NoWoodForBoardAsFinger", {{5, 10}, {16, 10}}, 30, 1, 2.2,
                "A fit of 2.2000 mm leaves no wood for finger 2 of board A (-0.1000 mm wide)"},
        // A slot open at both ends leaves no finger of board A.
        SawCase{"NoFingerOfBoardA", {{0.1, 99.9}}, 100, 3.2, 0.8,
                "The slots leave no finger on the board"}),
    [](const testing::TestParamInfo<SawCase>& info) { return std::string(info.param.name); });

TEST(Layout, NamesReadBack) {
    for (const EdgeStyle e : {EdgeStyle::finger, EdgeStyle::slot, EdgeStyle::centred})
        EXPECT_EQ(parse_edge_style(edge_style_name(e)), e);
    for (const SpacingKind k : {SpacingKind::equal, SpacingKind::graduated, SpacingKind::free})
        EXPECT_EQ(parse_spacing(spacing_name(k)), k);
    EXPECT_EQ(parse_grows(grows_name(Grows::fingers)), Grows::fingers);
    EXPECT_EQ(parse_grows_from(grows_from_name(GrowsFrom::centre)), GrowsFrom::centre);
    EXPECT_EQ(parse_edge_style("centered"), std::nullopt);
}

}  // namespace
}  // namespace kerf
