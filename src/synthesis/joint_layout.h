// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A joint designed from the board: the board's width, a finger width or a number of
// fingers, an edge style and a spacing give board A's slots. Board B, the mate, has its
// slots where board A has its fingers; the job plan cuts either board from the same list.
//
// The board is read from its reference edge (0) to its far end (the board's width) as
// parts that take turns: finger, slot, finger ... Board A's fingers are counted as the
// operator sees them on the board, part-fingers at the edges included.
//
//   finger at both edges  F S F ... S F   n fingers, n-1 slots, all parts equal
//   slot at both edges    S F S ... F S   n fingers, n+1 slots, all parts equal
//   centred               e S F ... S e   equal part-fingers e at both edges
//
// With a number of fingers the parts are the board's width shared out (a centred board's
// part-fingers are half a finger each). With a finger width the parts must fill the board
// exactly, or, centred, the part-fingers take what is left: between half a finger and one
// and a half, never a sliver that breaks off.
//
// Spacing: equal, graduated or a free list of slots. Graduated makes the slots (or the
// fingers) grow by a step from one to the next, from the reference edge or outwards from
// the centre (a negative step: shrink); the other parts stay equal, and the whole still
// fills the board (a centred board's part-fingers keep their width). A step of 0 is the
// equal spacing. A free list is the slots themselves.
//
// Standard C++ only: the window, the job plan and the command-line tool share it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "text.h"

namespace kerf {

// Lengths within this much of each other count as equal (mm).
inline constexpr double kLayoutTolerance = 1e-5;
// The most slots a board may have.
inline constexpr std::int32_t kMostSlots = 1000;

// One slot of board A as designed (before the fit widens it), mm from the reference edge.
struct SlotSpan {
    double from = 0;
    double width = 0;
    double to() const { return from + width; }
    bool operator==(const SlotSpan&) const = default;
};

enum class EdgeStyle { finger, slot, centred };
enum class SpacingKind { equal, graduated, free };
// Graduated spacing: what grows, and from where.
enum class Grows { slots, fingers };
enum class GrowsFrom { edge, centre };

struct LayoutRequest {
    double board_width = 0;
    std::int32_t fingers = 0;  // board A's fingers; 0: worked out from finger_width
    double finger_width = 0;
    EdgeStyle edges = EdgeStyle::finger;
    SpacingKind spacing = SpacingKind::equal;
    Grows grows = Grows::slots;
    GrowsFrom grows_from = GrowsFrom::edge;
    double step = 0;                  // graduated: the growth from one grown part to the next
    std::vector<SlotSpan> free_slots;  // free: board A's slots, in any order
};

// The five fields of a joint with equal slots and equal fingers between them (the saw
// width is the operator's own).
struct ClassicFields {
    double start_x = 0;
    std::int32_t cuts = 0;
    double pin_width = 0;
    double cut_width = 0;
};

struct Layout {
    double board_width = 0;
    std::vector<SlotSpan> slots;  // board A's, left to right
    // The fields, when the slots are equal and equally spaced.
    std::optional<ClassicFields> classic;
    // The fields' board is this board (it ends with a finger of pin width): a job made
    // from the fields cuts board B exactly as one made from the slots.
    bool classic_exact = false;
};

// A length for a message, in the operator's unit with its name ("3.20 mm").
using LengthText = std::function<std::string(double mm)>;

// Board A's slots from the board, or the refusal for the operator: a board that does not
// divide into the fingers asked for, too few or too many fingers, a step that leaves no
// wood. The saw is not asked here: check_saw says whether the slots can be cut.
std::variant<Layout, Text> lay_out(const LayoutRequest& request, const LengthText& length);

// A slot list that makes a board: every slot wider than nothing, inside the board, in
// order, wood between two slots, and at most kMostSlots of them; or the refusal.
std::optional<Text> check_slot_list(const std::vector<SlotSpan>& slots, double board_width,
                                    const LengthText& length);

// Whether the saw cuts both boards of the joint with the fit: every slot of either board,
// widened by half the fit (a quarter on each side), takes the saw; only board A's slot
// open on the reference edge may be narrower (one pass cuts it into the air beyond). Every
// finger of either board keeps wood beside the fit. The slots must pass check_slot_list.
std::optional<Text> check_saw(const std::vector<SlotSpan>& slots, double board_width,
                              double saw_width, double fit, const LengthText& length);

// The fields of equal slots, equally spaced; nothing for any other list.
std::optional<ClassicFields> classic_fields(const std::vector<SlotSpan>& slots);
// Board A's slots of the fields, and the board they make (it ends with a finger).
std::vector<SlotSpan> classic_slots(const ClassicFields& fields);
double classic_board_width(const ClassicFields& fields);

// Names for files, the tool and the library: "finger", "slot", "centred"; "equal",
// "graduated", "free"; "slots", "fingers"; "edge", "centre". Parsing takes exactly these.
const char* edge_style_name(EdgeStyle style);
std::optional<EdgeStyle> parse_edge_style(const std::string& text);
const char* spacing_name(SpacingKind kind);
std::optional<SpacingKind> parse_spacing(const std::string& text);
const char* grows_name(Grows grows);
std::optional<Grows> parse_grows(const std::string& text);
const char* grows_from_name(GrowsFrom from);
std::optional<GrowsFrom> parse_grows_from(const std::string& text);

}  // namespace kerf
