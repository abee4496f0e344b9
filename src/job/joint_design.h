// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A joint as the operator designs it and keeps it: the board and its layout, the spacing,
// the fit, the saw it was designed for, the unit it was typed in and a note. The library
// (joint_library.h) keeps one in a file; the window, the job and the tool make a job of it.

#include <optional>
#include <string>
#include <variant>

#include "job_plan.h"
#include "joint_layout.h"
#include "numbers.h"
#include "text.h"

namespace kerf {

struct JointDesign {
    std::string name;
    std::string note;
    LayoutRequest layout;  // the board's width, the fingers, the edges and the spacing (mm)
    double fit = 0;        // mm
    double saw_width = 0;  // mm; 0: not kept with the joint (the saw of the day is used)
    LengthUnit unit = LengthUnit::mm;
    bool operator==(const JointDesign& other) const;
};

// The layout of the design, with the messages in the design's unit.
std::variant<Layout, Text> lay_out(const JointDesign& design);

// The inputs of a job cutting one board of the design with this saw, or why the design
// makes no joint (the layout's refusal; whether the saw cuts it is the job plan's to say).
std::variant<JobInputs, Text> job_inputs(const JointDesign& design, Board board, double saw_width);

// Why the design cannot be cut with this saw, or nothing: the layout's refusal, or the
// plan's for either board (a slot narrower than the saw, a fit that leaves no wood).
std::optional<Text> design_refusal(const JointDesign& design, double saw_width);

}  // namespace kerf
