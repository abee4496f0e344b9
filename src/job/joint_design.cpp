// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_design.h"

namespace kerf {

// Compares the design's own fields and the layout's fields one by one; free_slots counts even when
// the spacing is not free, so leftover slots make two designs differ.
bool JointDesign::operator==(const JointDesign& o) const {
    const LayoutRequest& a = layout;
    const LayoutRequest& b = o.layout;
    return name == o.name && note == o.note && fit == o.fit && saw_width == o.saw_width &&
           unit == o.unit && a.board_width == b.board_width && a.fingers == b.fingers &&
           a.finger_width == b.finger_width && a.edges == b.edges && a.spacing == b.spacing &&
           a.grows == b.grows && a.grows_from == b.grows_from && a.step == b.step &&
           a.free_slots == b.free_slots;
}

std::variant<Layout, Text> lay_out(const JointDesign& design) {
    // Passes a formatter so the layout's refusals speak lengths in the design's unit.
    return lay_out(design.layout, [&](double mm) { return message_length(mm, design.unit); });
}

std::variant<JobInputs, Text> job_inputs(const JointDesign& design, Board board, double saw_width) {
    auto made = lay_out(design);
    if (auto* refusal = std::get_if<Text>(&made)) return *refusal;
    return inputs_of_layout(std::get<Layout>(made), saw_width, design.fit, board, design.unit);
}

// Returns no text only when both the layout and board A's plan accept the design; otherwise
// returns the first refusal met.
std::optional<Text> design_refusal(const JointDesign& design, double saw_width) {
    auto made = job_inputs(design, Board::a, saw_width);
    if (auto* refusal = std::get_if<Text>(&made)) return *refusal;
    // Board A's refusal judges both boards.
    return JobPlan::rejection(std::get<JobInputs>(made));
}

}  // namespace kerf
