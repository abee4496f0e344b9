// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Where the carriage is, from the step pulses that actually played: a move's steps are
// counted in the frames of its file that reached the sound output, by the same rule that
// counted them when the file was written.

#include <QString>
#include <cstdint>

namespace kerf {

// Pulses in the first `frames` frames of a step-signal file (all of them when frames is at
// least the file's length); -1 when the file cannot be read.
std::int64_t pulses_in_prefix(const QString& path, std::int64_t frames);

// What a move cut short did: "Stopped after 9722 of 25000 steps: 9.72 mm of 25.00 mm".
QString stopped_after_text(std::int64_t played, std::int64_t wanted, double mm_per_step);

// A distance in millimetres as the window shows it: two decimals.
QString mm_text(double mm);

// Why a manual move of distance_mm moves nothing (its steps round to none), for the
// banner and the log; mm_per_step is the length of one motor step.
QString no_movement_text(double distance_mm, double mm_per_step);

}  // namespace kerf
